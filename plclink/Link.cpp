/*
 * Builds, resets and tears down one controller link and maps device letters to channels.
 */
#include "plclink/Link.h"

namespace plclink {

// Several members keep references to members declared before them in the class, so that order of
// declaration must stay.
Link::Link() : channels(time), udp(time, channels), dialogs(time), retry(time, dialogs) { Reset(); }

Link::~Link() {
  udp.StopAll();
  channels.Serial().Close();
}

void Link::Reset() {
  connected = false;
  dialogs.CloseProgress();
  dialogs.CloseRetry();
  dialogs.SetOwner(nullptr);
  time.SetBreak(0);
  channels.Serial().Close();
  portState = kPortNone;
  retry.Reset();
  ack.Reset();
  udp.ResetState();
  SetCheckKind('a');
  receiver.Reset();
  receiver.Stats().Init();
}

int Link::ChannelOf(char device) {
  switch (device) {
    case 'D':
    case 'F': return 0;
    case 'E': return 1;
    case 'G': return 2;
    default: return -1;
  }
}

}  // namespace plclink
