// The weekly-timer tree over the controls' tree interface: the root "Timers", one
// node per timer and one per channel, each carrying its kind and ids in its data
// (bits 0-7 the kind 'R', 'T' or 'C', 8-15 the channel id, 16-31 the timer id).
// Images: 0 root, 1 timer, 2 channel with its output off, 3 on; state image 2 for
// the root and the timers, 3 for the channels.
#pragma once

#include <cstdint>

#include "qzstudio/controls/TreeControl.h"
#include "qzstudio/dialogs/domotic/DomoticMessages.h"
#include "qzstudio/dialogs/domotic/PCTimArchive.h"

namespace timer_tree {

inline constexpr int32_t kRootImage = 0;
inline constexpr int32_t kTimerImage = 1;
inline constexpr int32_t kOutputOffImage = 2;
inline constexpr int32_t kOutputOnImage = 3;

int32_t NodeData(char kind, uint16_t timerId, uint16_t channelId);
// Rebuilds the tree from the archive, stores every node's handle in the archive and
// expands it all; the root node.
TreeNode Build(TreeControl& tree, PCTimArchive& archive);
TreeNode FindChannelNode(const TreeControl& tree, uint16_t timerId, uint16_t channelId);
// The images of a node by the kind in its data (0, 1 or 2, the same open and
// closed); 0 and nothing written for any other kind.
int ImagesOfKind(int32_t data, int32_t* open, int32_t* closed);
// Reply 1020: each listed channel's node shows its output on or off.
void ShowOutputStates(TreeControl& tree, const domotic::OutputStatesReply& reply);

}  // namespace timer_tree
