// The tests draw with one font set, whatever fonts the machine has (the fontconfig
// file the test registration names): the DejaVu faces, which stand in for every face
// the stored data names.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

TEST(TestFontSet, OnlyTheDejaVuFacesAreThereAndEveryNameFindsOne) {
  QStringList families = QFontDatabase::families();
  // The toolkit's names of the generic families, which stand for faces of the set.
  for (const char* generic : {"Sans Serif", "Serif", "Monospace"}) families.removeAll(generic);
  families.sort();
  EXPECT_EQ(families, (QStringList{"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"}));
  for (const char* name : {"Verdana", "Arial", "MS Sans Serif", "Times New Roman", "Courier New", "Terminal"}) {
    EXPECT_TRUE(families.contains(QFontInfo(QFont(name)).family())) << name;
  }
  // The faces of the set, not drawn by another font.
  QFont italic("DejaVu Sans");
  italic.setItalic(true);
  EXPECT_EQ(QFontInfo(italic).family(), "DejaVu Sans");
}

}  // namespace
