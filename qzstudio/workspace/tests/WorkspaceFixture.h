// A workspace over an in-memory tree, with the internal errors it raises recorded.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "qzstudio/controls/TreeControl.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace wstest {

// Gives each test its own memory tree, tree control and manager, and swaps in a raise-error
// handler for the length of the test. Errors that manager calls raise land in errors_ as codes,
// and a test reads them with TakeErrors, while Outline and NodeNamed read the tree store directly.
class WorkspaceFixture : public ::testing::Test {
 protected:
  WorkspaceFixture() : tree_(store_) {
    // The handler captures this, so the destructor must put the previous one back. The lock lets a
    // worker thread raise errors too.
    previous_ = SetRaiseErrorHandler([this](const RaiseErrorReport& report) {
      std::lock_guard<std::mutex> hold(errorLock_);
      errors_.push_back(report.code);
    });
    ws_.SetTreeCtrl(&tree_);
  }
  ~WorkspaceFixture() override { SetRaiseErrorHandler(previous_); }

  std::vector<int> TakeErrors() {
    std::lock_guard<std::mutex> hold(errorLock_);
    // Emptying the list means each call returns only the errors raised since the last one.
    return std::exchange(errors_, {});
  }

  // The tree as text: "name(child child(...))" from the roots.
  std::string Outline(TreeNode node = kNoNode) const {
    std::string out = node == kNoNode ? "" : store_.GetText(node);
    const std::vector<TreeNode> children = store_.GetChildren(node);
    if (children.empty()) return out;
    if (node != kNoNode) out += '(';
    for (std::size_t i = 0; i < children.size(); ++i) out += (i ? " " : "") + Outline(children[i]);
    return node != kNoNode ? out + ')' : out;
  }

  // The first node with the text, depth first.
  TreeNode NodeNamed(const std::string& name, TreeNode from = kNoNode) const {
    for (const TreeNode child : store_.GetChildren(from)) {
      if (store_.GetText(child) == name) return child;
      if (const TreeNode found = NodeNamed(name, child); found != kNoNode) return found;
    }
    return kNoNode;
  }

  // Declared in order of use: members are destroyed in reverse, so the manager goes before the
  // control it points to.
  MemoryTree store_;
  TreeControl tree_;
  WorkspaceManager ws_;

 private:
  RaiseErrorHandler previous_;
  std::mutex errorLock_;
  std::vector<int> errors_;
};

}  // namespace wstest
