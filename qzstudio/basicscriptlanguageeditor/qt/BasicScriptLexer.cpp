/*
 * Bridges Scintilla's styling requests and ParseLine. For each line styleText fetches the bytes,
 * has them parsed from the state stored for the line before, sends the resulting blocks back as
 * styled runs and stores the new end state. The fixed table supplies the colour and name behind
 * each style number. Lines have to be handled from top to bottom, because each one starts in the
 * state the previous one ended in.
 */
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QGuiApplication>
#include <QScreen>
#include <string_view>

#include "platform/qt/QtFont.h"

namespace {

// The position of an entry in the table is its style number, so the order has to follow
// ScriptColorIndex.
struct StyleLook {
  const char* name;
  QColor color;
};

// The colour of each index; indices past the table show red.
const StyleLook kStyles[] = {
    {"White space", QColor(0, 0, 0)},
    {"Background", QColor(0, 0, 0)},
    {"Normal text", QColor(192, 192, 192)},
    {"Selection margin", QColor(192, 192, 192)},
    {"Selection background", QColor(255, 255, 255)},
    {"Selected text", QColor(0, 0, 0)},
    {"Keyword", QColor(255, 255, 255)},
    {"Comment", QColor(0, 148, 0)},
    {"Number", QColor(255, 128, 0)},
    {"Operator", QColor(0, 0, 0)},
    {"String", QColor(255, 0, 0)},
    {"Preprocessor", QColor(0, 128, 192)},
};
constexpr int kStyleCount = static_cast<int>(std::size(kStyles));

}  // namespace

BasicScriptLexer::BasicScriptLexer(QObject* parent) : QsciLexerCustom(parent) {}

QString BasicScriptLexer::description(int style) const {
  return style >= 0 && style < kStyleCount ? QString::fromLatin1(kStyles[style].name) : QString();
}

QColor BasicScriptLexer::defaultColor(int style) const {
  return style >= 0 && style < kStyleCount ? kStyles[style].color : QColor(255, 0, 0);
}

QColor BasicScriptLexer::defaultPaper(int /*style*/) const { return QColor(0, 0, 0); }

// "FixedSys", as the face that stands in for it draws it. The editor sizes its
// fonts in points: the pixel height is given as the points that make it.
QFont BasicScriptLexer::defaultFont(int /*style*/) const {
  QFont font = platform::ToQFont(platform::Font{"FixedSys", kFontHeight, platform::Font::kNormal});
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen != nullptr && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
  // A point is 1/72 inch, so 12 pixels at 96 dots per inch become 9 points.
  if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 72.0 / dpi);
  return font;
}

long BasicScriptLexer::Send(unsigned int message, unsigned long wParam, long lParam) const {
  return editor()->SendScintilla(message, wParam, lParam);
}

void BasicScriptLexer::styleText(int start, int end) {
  if (editor() == nullptr) return;
  const long lines = Send(QsciScintillaBase::SCI_GETLINECOUNT);
  const long first = Send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
  const long last = Send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
  uint32_t state = first > 0 ? static_cast<uint32_t>(Send(QsciScintillaBase::SCI_GETLINESTATE, first - 1)) : 0;
  for (long line = first; line < lines; ++line) {
    const long begin = Send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long textEnd = Send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    const long lineEnd = line + 1 < lines ? Send(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1) : textEnd;
    const long length = textEnd - begin;
    const auto* text = reinterpret_cast<const char*>(Send(QsciScintillaBase::SCI_GETRANGEPOINTER, begin, length));
    blocks_.clear();
    state = ParseLine(state, std::string_view(text != nullptr ? text : "", text != nullptr ? length : 0), &blocks_);
    startStyling(begin);
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      // For "Dim a" the blocks start at 0 and 3, giving runs of 3 and 2 bytes. A block that starts
      // at the text's end, as after a closing quote, has no bytes and is skipped.
      const long to = b + 1 < blocks_.size() ? blocks_[b + 1].start : length;
      if (to > blocks_[b].start) setStyling(static_cast<int>(to - blocks_[b].start), blocks_[b].color);
    }
    // The line end gets a style too, so that the styled bytes reach the start of the next line.
    if (lineEnd > textEnd) setStyling(static_cast<int>(lineEnd - textEnd), kColorWhiteSpace);
    // Has to be read before it is overwritten below. When it equals the new state, the lines after
    // it would be parsed as before, so styling can stop once the range is covered.
    const auto previous = static_cast<uint32_t>(Send(QsciScintillaBase::SCI_GETLINESTATE, line));
    Send(QsciScintillaBase::SCI_SETLINESTATE, line, static_cast<long>(state));
    if (line >= last && previous == state) break;
  }
}
