/*
 * Links the archive and the tree in both directions. Build gives each node a data value made of
 * kind and ids, and stores the node itself in the archive as a handle. PCTimArchive can then find
 * a timer or channel from a node, while ShowOutputStates goes from ids to a node by searching for
 * the same data value.
 */
#include "qzstudio/dialogs/domotic/TimerTree.h"

namespace timer_tree {

namespace {

constexpr int32_t kTimerStateImage = 2;
constexpr int32_t kChannelStateImage = 3;

TreeNode Insert(TreeControl& tree, TreeNode parent, const kQC_String& text, int32_t image, int32_t data, bool channel) {
  const TreeNode node = tree.Store().Insert(parent, kInsertLast, text.GetSafeString());
  tree.Store().SetData(node, data);
  tree.SetItemImages(node, image, image);
  tree.SetItemStateImage(node, channel ? kChannelStateImage : kTimerStateImage);
  return node;
}

}  // namespace

// For channel 5 of timer 2 the value is 0x00020543, 0x43 being 'C'. Only the low 8 bits of the
// channel id fit, so 5 and 261 give the same value.
int32_t NodeData(char kind, uint16_t timerId, uint16_t channelId) {
  return static_cast<int32_t>(static_cast<uint32_t>(timerId) << 16 | static_cast<uint32_t>(channelId & 0xFF) << 8 |
                              static_cast<uint8_t>(kind));
}

TreeNode Build(TreeControl& tree, PCTimArchive& archive) {
  TreeStore& store = tree.Store();
  // Old roots go first, so a second call does not add another tree beside the first.
  for (TreeNode root : store.GetChildren(kNoNode)) store.Delete(root);
  const TreeNode root = Insert(tree, kNoNode, "Timers", kRootImage, NodeData(PCTimArchive::kRoot, 0, 0), false);
  archive.rootHandle = root;
  for (int i = 0; i < archive.GetTimerCount(); ++i) {
    PCTimGroup* group = archive.GetTimer(i);
    // The handle is set before the inner loop because the channels are inserted under it.
    group->handle = Insert(tree, root, group->name, kTimerImage, NodeData(PCTimArchive::kTimer, group->id, 0), false);
    for (int j = 0; j < group->channels.GetCount(); ++j) {
      PCTimEntry* entry = group->channels.Get(j);
      entry->handle = Insert(tree, group->handle, entry->name, kOutputOffImage,
                             NodeData(PCTimArchive::kChannel, group->id, entry->id), true);
    }
  }
  tree.ExpandBranch(root, 1);
  return root;
}

TreeNode FindChannelNode(const TreeControl& tree, uint16_t timerId, uint16_t channelId) {
  return tree.FindItemByData(tree.Store().GetFirstRoot(), NodeData(PCTimArchive::kChannel, timerId, channelId));
}

int ImagesOfKind(int32_t data, int32_t* open, int32_t* closed) {
  int32_t image = 0;
  switch (static_cast<char>(data & 0xFF)) {
    case PCTimArchive::kRoot: image = kRootImage; break;
    case PCTimArchive::kTimer: image = kTimerImage; break;
    case PCTimArchive::kChannel: image = kOutputOffImage; break;
    default: return 0;
  }
  *open = image;
  *closed = image;
  return 1;
}

void ShowOutputStates(TreeControl& tree, const domotic::OutputStatesReply& reply) {
  for (const domotic::OutputState& state : reply.states) {
    const TreeNode node = FindChannelNode(tree, state.timer, state.channel);
    // A channel that the tree does not hold is passed over; nodes absent from the reply keep their
    // image.
    if (node == kNoNode) continue;
    const int32_t image = state.on ? kOutputOnImage : kOutputOffImage;
    tree.SetItemImages(node, image, image);
  }
}

}  // namespace timer_tree
