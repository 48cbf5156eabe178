// The network's normal form for the tree analysis, made once per compilation after
// the hanged-input check: a GND wired to inputs gives each of them a ZERO feeder, and
// a PWR or GND that touches several pins is split into one rail per pin. The nodes
// of PWR and ZERO feeders belong to every session.
#pragma once

#include <cstdint>

// The three steps (GND to ZERO substitution, single PWR feeding, single GND feeding),
// each announced by a message of kind 'M' and stopped by a rail with other than one
// plug (794 pushed); always 0. The network changes only where a step adds a feeder
// block.
uint16_t NetworkNormalisation();

// A feeder block on a free node with the pin moved there: 0, the status of the
// block or its plug, or 2006 when no node is free.
uint16_t AddZeroFeeder(int16_t session, uint16_t plug);
uint16_t AddPowerFeeder(int16_t session, uint16_t plug);
uint16_t AddGroundFeeder(uint16_t* ground, int16_t session, uint16_t plug, int32_t x, int32_t y);
