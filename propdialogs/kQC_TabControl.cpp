/*
 * Creates the tab bar and inserts tabs into it; AddTab does nothing while GetWindow returns no
 * such bar.
 */
#include "propdialogs/kQC_TabControl.h"

#include <QTabBar>

#include "propdialogs/kQC_Edit.h"

QWidget* kQC_TabControl::CreateWindow(QWidget* parent) {
  auto* bar = new QTabBar(parent);
  bar->setFocusPolicy(Qt::ClickFocus);
  return bar;
}

void kQC_TabControl::AddTab(int index, const char* text) {
  if (auto* bar = qobject_cast<QTabBar*>(GetWindow())) bar->insertTab(index, WidgetText(text));
}
