/*
 * Turns a small set of HTML tags into positioned runs of text and paints them. ParseHtmlAtoms cuts
 * the text at its tags, LineLayout breaks the pieces into lines, and LayoutAndAlign then shifts
 * the lines to their place in the rectangle. Layout keeps the result in atoms_, with links_
 * pointing at the atoms that belong to links; Draw, HitTest and SetHover work on those lists and
 * so need a Layout first. DrawHtml runs the same steps on lists of its own and leaves the kept
 * ones alone.
 */
#include "qzstudio/htmldrawer/CHTMLDrawer.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "commons/text/TrimText.h"
#include "qzstudio/htmldrawer/HtmlColorNames.h"

using platform::DeviceContext;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Marks a line break inside atom text. Since the layout searches for it, a \r\n in the HTML source
// breaks the line too.
constexpr std::string_view kLineEnd = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// tolower is undefined for negative values, which a plain char above 127 can have; hence the cast.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view text) { return TrimText(text, kWhiteSpace); }

// The parser's state between tags.
struct ParseState {
  CHTMLFont font;
  uint16_t alignment = 0;
  // What </p> and </center> go back to.
  uint16_t defaultAlignment = 0;
  std::string link;
  std::vector<CHTMLFont> fonts;  // pushed by font tags
  // True until text is added after a line break. Paragraph and centre tags look at it so that they
  // don't add a blank line when already at the start of one.
  bool atLineStart = true;
};

// Each round takes out at least the & and the ; and puts back at most one character, so the loop
// ends. Names not in the list are replaced by nothing, and an & with no ; after it stays as it is.
void ReplaceReferences(std::string& text) {
  for (;;) {
    const std::size_t amp = text.find('&');
    if (amp == std::string::npos) return;
    const std::size_t semi = text.find(';', amp + 1);
    if (semi == std::string::npos) return;
    const std::string_view name = std::string_view(text).substr(amp + 1, semi - amp - 1);
    std::string replacement;
    if (EqualsNoCase(name, "quot")) replacement = "\"";
    if (EqualsNoCase(name, "lt")) replacement = "<";
    if (EqualsNoCase(name, "gt")) replacement = ">";
    if (EqualsNoCase(name, "amp")) replacement = "&";
    text.replace(amp, semi - amp + 1, replacement);
  }
}

// The result tells the parser whether any text was added; two adjacent tags have an empty piece
// between them, which makes no atom.
bool AddTextAtom(CHTMLDrawer::AtomList& atoms, std::string_view raw, const ParseState& state) {
  if (raw.empty()) return false;
  auto atom = std::make_unique<CHTMLAtom>();
  atom->text = raw;
  ReplaceReferences(atom->text);
  atom->font = state.font;
  atom->alignment = state.alignment;
  atom->link = state.link;
  atoms.push_back(std::move(atom));
  return true;
}

uint16_t AlignmentOf(std::string_view value, uint16_t current) {
  if (EqualsNoCase(value, "left")) return 0;
  if (EqualsNoCase(value, "center")) return 1;
  if (EqualsNoCase(value, "right")) return 2;
  return current;
}

// `value` must not be empty, as its first character is read; ApplyTag filters empty values out.
// From size 3, "+1" gives 4, "-1" gives 2 and "5" gives 5.
void ApplySize(CHTMLFont& font, std::string_view value) {
  const int32_t old = font.htmlSize;
  int32_t size = 0;
  if (value.front() == '+')
    size = old + CHTMLDrawer::ParseDecimal(value.substr(1));
  else if (value.front() == '-')
    size = old - CHTMLDrawer::ParseDecimal(value.substr(1));
  else
    size = CHTMLDrawer::ParseDecimal(value);
  font.htmlSize = size;
  // Dividing by the old factor takes the earlier scaling out before the new one is applied.
  font.points = font.points / CHTMLFont::SizeFactor(old) * CHTMLFont::SizeFactor(size);
}

void ApplyColor(CHTMLFont& font, std::string_view value) {
  std::string colour(value);
  const std::string_view named = HtmlColorByName(value);
  if (!named.empty()) colour = named;
  // Text that is neither a known name nor starts with # leaves the colour as it was.
  if (colour.empty() || colour.front() != '#') return;
  colour.erase(0, 1);
  // Padding on the left keeps the three pairs below in range: #FF becomes 0000FF, which is red 0,
  // green 0, blue 255.
  if (colour.size() < 6) colour.insert(0, 6 - colour.size(), '0');
  const auto pair = [&](std::size_t at) { return CHTMLDrawer::ParseHexNumber(std::string_view(colour).substr(at, 2)); };
  font.color =
      platform::MakeColor(static_cast<uint8_t>(pair(0)), static_cast<uint8_t>(pair(2)), static_cast<uint8_t>(pair(4)));
}

// The attributes after the first `skip` characters of the tag.
void ForEachAttribute(std::string_view tag, std::size_t skip, auto visit) {
  std::vector<std::string> names;
  std::vector<std::string> values;
  // The min matters for a bare "p": its skip of 2 is past the end of the one-character tag, and
  // substr would throw.
  CHTMLDrawer::ParseAttributes(tag.substr(std::min(skip, tag.size())), names, values);
  for (std::size_t i = 0; i < names.size(); ++i) visit(names[i], values[i]);
}

// Applies a tag; true when it asks for a new line.
bool ApplyTag(std::string_view raw, ParseState& s) {
  const std::string_view tag = Trim(raw);
  const auto is = [&](std::string_view name) { return EqualsNoCase(tag, name); };
  const bool unlessAtStart = !s.atLineStart;
  if (is("b") || is("strong"))
    s.font.bold = 1;
  else if (is("/b") || is("/strong"))
    s.font.bold = 0;
  else if (is("i") || is("em"))
    s.font.italic = 1;
  else if (is("/i") || is("/em"))
    s.font.italic = 0;
  else if (is("u"))
    s.font.underline = 1;
  else if (is("/u"))
    s.font.underline = 0;
  else if (is("br"))
    return true;
  else if (StartsNoCase(tag, "p")) {
    ForEachAttribute(tag, 2, [&](const std::string& name, const std::string& value) {
      if (EqualsNoCase(name, "align")) s.alignment = AlignmentOf(value, s.alignment);
    });
    // A paragraph at the very start, or straight after a break, therefore adds no line.
    return unlessAtStart;
  } else if (is("/p") || is("/center")) {
    s.alignment = s.defaultAlignment;
    return unlessAtStart;
  } else if (is("center")) {
    s.alignment = 1;
    return unlessAtStart;
  } else if (StartsNoCase(tag, "a")) {
    ForEachAttribute(tag, 2, [&](const std::string& name, const std::string& value) {
      if (EqualsNoCase(name, "href")) s.link = value;
    });
  } else if (StartsNoCase(tag, "/a")) {
    s.link.clear();
  } else if (StartsNoCase(tag, "font")) {
    // Saved even when the tag has no attributes, so that each </font> pops the font of its own
    // opening tag.
    s.fonts.push_back(s.font);
    ForEachAttribute(tag, 4, [&](const std::string& name, const std::string& value) {
      if (value.empty()) return;
      if (EqualsNoCase(name, "face")) s.font.face = value;
      if (EqualsNoCase(name, "size")) ApplySize(s.font, value);
      if (EqualsNoCase(name, "color")) ApplyColor(s.font, value);
    });
  } else if (StartsNoCase(tag, "/font") && !s.fonts.empty()) {
    // The whole font comes back, so bold or italic switched on inside the font tag ends here too.
    s.font = s.fonts.back();
    s.fonts.pop_back();
  }
  return false;
}

// A word at the end of the text: a trailing run of letters A-Z and a-z, or else the
// last character alone.
void TrimLastWord(std::string& text) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (text.empty()) return;
  // Repeated calls shorten "one two" to "one ", then "one", then nothing. Each call removes at
  // least one character, which ends the wrapping loop in Place.
  if (!letter(text.back())) {
    text.pop_back();
    return;
  }
  while (!text.empty() && letter(text.back())) text.pop_back();
}

// Lays out atom by atom, selecting each atom's font into the context.
class LineLayout {
 public:
  LineLayout(DeviceContext& dc, const Rect& rect, CHTMLDrawer::AtomList& out, std::vector<CHTMLAtom*>& links)
      : dc_(dc), rect_(rect), out_(out), links_(links), x_(rect.left), y_(rect.top) {}

  void Run(CHTMLDrawer::AtomList& source) {
    // The size is read again in each round because the body may insert atoms into the list.
    for (std::size_t i = 0; i < source.size(); ++i) {
      CHTMLAtom& atom = *source[i];
      bool endsLine = false;
      const std::size_t end = atom.text.find(kLineEnd);
      if (end != std::string::npos) {
        // Text after the break becomes an atom of its own, visited next, so "a\r\nb\r\nc" is split
        // one break at a time.
        const std::string after = atom.text.substr(end + kLineEnd.size());
        if (!after.empty()) {
          auto copy = std::make_unique<CHTMLAtom>(atom);
          copy->text = after;
          source.insert(source.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(copy));
        }
        atom.text.erase(end);
        endsLine = true;
      }
      Select(atom.font);
      Place(atom);
      if (endsLine) {
        // The order matters: FinishLine takes the next y from the shifted rectangles and then
        // moves lineStart_ past this line.
        AlignBaseline();
        FinishLine();
        baseline_ = 0;
        x_ = rect_.left;
        ++line_;
      }
    }
    // The last line has no break to align it. After a final break there are no atoms left here to
    // move.
    AlignBaseline();
    if (original_) dc_.SelectFont(*original_);
  }

 private:
  void Select(const CHTMLFont& font) {
    const platform::Font previous = dc_.SelectFont(font.CreateGdiFont(dc_));
    // Only the first selection returns the caller's font, which Run puts back at the end.
    if (!original_) original_ = previous;
  }
  int32_t Width(std::string_view text) { return dc_.MeasureString(text).cx; }
  bool LineEmpty() const { return out_.size() == lineStart_; }

  void Place(const CHTMLAtom& atom) {
    std::string rest = atom.text;
    while (!rest.empty()) {
      std::string q = rest;
      bool wrapped = false;
      // Words come off the end until the text stops short of the right edge; text that just
      // reaches the edge wraps as well.
      while (x_ + Width(q) >= rect_.right) {
        TrimLastWord(q);
        wrapped = true;
        if (q.empty()) break;
      }
      // A word too wide for a whole line is cut by characters. On a line that already holds
      // something, q stays empty and the word is tried again on the next line.
      if (q.empty() && LineEmpty()) q = FittingCharacters(rest);
      if (!q.empty()) {
        auto placed = std::make_unique<CHTMLAtom>(atom);
        const Size size = dc_.MeasureString(q);
        placed->text = q;
        placed->rect = Rect{x_, y_, x_ + size.cx, y_ + size.cy};
        placed->ascent = dc_.GetTextMetrics().ascent;
        placed->line = line_;
        // The pointer stays valid when the atom moves into the output list, because only the
        // unique_ptr moves.
        if (!placed->link.empty()) links_.push_back(placed.get());
        x_ = placed->rect.right;
        if (placed->ascent > baseline_) baseline_ = size.cy;
        out_.push_back(std::move(placed));
        rest.erase(0, q.size());
      }
      if (wrapped) {
        AlignBaseline();
        FinishLine();
        x_ = rect_.left;
        // Blanks at the break are not carried over: with "one two" placed, the rest " three"
        // starts the next line as "three". The min covers a rest made up of blanks.
        rest.erase(0, std::min(rest.find_first_not_of(' '), rest.size()));
        ++line_;
      }
    }
  }

  // The longest start of `text` that fits from x, at least its first character.
  std::string FittingCharacters(const std::string& text) {
    std::string q(1, text.front());
    for (std::size_t n = 2; n <= text.size(); ++n) {
      if (x_ + Width(std::string_view(text).substr(0, n)) > rect_.right) break;
      q = text.substr(0, n);
    }
    return q;
  }

  // Moves only the atoms of the current line. It must run once per line, since a second run would
  // add the same shift again.
  void AlignBaseline() {
    for (std::size_t i = lineStart_; i < out_.size(); ++i) {
      CHTMLAtom& a = *out_[i];
      if (a.ascent == baseline_) continue;
      const int32_t dy = baseline_ - a.ascent;
      a.rect.top += dy;
      a.rect.bottom += dy;
    }
  }

  void FinishLine() {
    // Two breaks in a row leave a line without atoms; a single space gives it the height of the
    // selected font.
    if (LineEmpty()) {
      auto blank = std::make_unique<CHTMLAtom>();
      const Size size = dc_.MeasureString(" ");
      blank->text = " ";
      blank->rect = Rect{0, y_, size.cx, y_ + size.cy};
      y_ = blank->rect.bottom + 1;
      out_.push_back(std::move(blank));
    } else {
      // The tallest atom decides where the next line starts, one unit below its bottom.
      for (std::size_t i = lineStart_; i < out_.size(); ++i) y_ = std::max(y_, out_[i]->rect.bottom);
      ++y_;
    }
    lineStart_ = out_.size();
  }

  DeviceContext& dc_;
  const Rect rect_;
  CHTMLDrawer::AtomList& out_;
  std::vector<CHTMLAtom*>& links_;
  std::optional<platform::Font> original_;
  int32_t x_;
  int32_t y_;
  int32_t line_ = 0;
  int32_t baseline_ = 0;
  // Starts at 0, so `out` is expected to be empty when a layout begins, as it is in both callers.
  std::size_t lineStart_ = 0;
};

}  // namespace

CHTMLDrawer::AtomList CHTMLDrawer::ParseHtmlAtoms(std::string_view html, const CHTMLFont& font, uint16_t alignment) {
  AtomList atoms;
  ParseState s;
  s.font = font;
  s.alignment = s.defaultAlignment = alignment;
  std::string_view work = html;
  for (;;) {
    const std::size_t lt = work.find('<');
    if (lt == std::string_view::npos) break;
    const std::size_t gt = work.find('>', lt);
    // A < without a closing > is no tag: the loop stops and the remainder, < included, is added as
    // text below.
    if (gt == std::string_view::npos) break;
    // Text before the tag has to be added first, while the state is still the one it was written
    // under: in "a<b>c" the a stays plain and the c is bold.
    if (AddTextAtom(atoms, work.substr(0, lt), s)) s.atLineStart = false;
    const bool newLine = ApplyTag(work.substr(lt + 1, gt - lt - 1), s);
    work.remove_prefix(gt + 1);
    if (newLine) {
      AddTextAtom(atoms, kLineEnd, s);
      s.atLineStart = true;
    }
  }
  AddTextAtom(atoms, work, s);
  return atoms;
}

// Adds one name and one value for each =, so the two lists stay the same length. For
// align="center" size=2 they are align, size and center, 2.
void CHTMLDrawer::ParseAttributes(std::string_view text, std::vector<std::string>& names,
                                  std::vector<std::string>& values) {
  for (;;) {
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return;
    names.emplace_back(Trim(text.substr(0, eq)));
    std::string_view rest = text.substr(eq + 1);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '"') {
      const std::size_t close = rest.find('"', 1);
      // Without a closing quote the value runs to the end of the tag.
      const std::size_t end = close == std::string_view::npos ? rest.size() : close;
      values.emplace_back(rest.substr(1, end - 1));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    } else {
      // An unquoted value ends at the next blank or at the end of the text.
      const std::size_t end = std::min(rest.find(' '), rest.size());
      values.emplace_back(rest.substr(0, end));
      rest.remove_prefix(end);
    }
    text = rest;
  }
}

int32_t CHTMLDrawer::ParseDecimal(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  int64_t value = 0;
  for (const char c : text) {
    // One wrong character makes the whole number 0, so "12px" is 0 and not 12.
    if (c < '0' || c > '9') return 0;
    // Clamping at each digit keeps the 64-bit product small however long the text is.
    value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(negative ? -value : value);
}

int32_t CHTMLDrawer::ParseHexNumber(std::string_view text) {
  text = Trim(text);
  int32_t value = 0;
  for (const char c : text) {
    // A character that is no hex digit counts as 0 but still takes a place: "1G" gives 16. The
    // unsigned arithmetic below lets long input wrap without signed overflow.
    int32_t digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    value = static_cast<int32_t>(static_cast<uint32_t>(value) * 16u + static_cast<uint32_t>(digit));
  }
  return value;
}

int32_t CHTMLDrawer::LayoutAndAlign(DeviceContext& dc, std::string_view html, const CHTMLFont& font, const Rect& rect,
                                    uint16_t alignment, AtomList& out, std::vector<CHTMLAtom*>& links) {
  AtomList source = ParseHtmlAtoms(html, font, alignment);
  if (source.empty()) return 0;
  const std::size_t first = out.size();
  LineLayout(dc, rect, out, links).Run(source);
  int32_t bottom = 0;
  for (std::size_t i = first; i < out.size(); ++i) bottom = std::max(bottom, out[i]->rect.bottom);
  const int32_t height = rect.bottom - rect.top;
  // Centres the block vertically: in a rectangle from 0 to 100, text ending at 40 moves down by
  // 30. Text that is too tall is not moved.
  const int32_t dy = bottom < height ? (height - bottom) / 2 : 0;
  int32_t dx = 0;
  for (std::size_t i = first; i < out.size(); ++i) {
    CHTMLAtom& atom = *out[i];
    // The shift is worked out once, at the first atom of a line, whose alignment counts for the
    // whole line.
    if (i == first || atom.line != out[i - 1]->line) {
      dx = 0;
      if (atom.alignment != 0) {
        std::size_t last = i;
        while (last + 1 < out.size() && out[last + 1]->line == atom.line) ++last;
        const int32_t right = out[last]->rect.right;
        // With the rectangle's right edge at 200 and the line ending at 120, centring moves it by
        // 40 and right alignment by 79. The last atom still has its unshifted position at this
        // point.
        dx = atom.alignment == 1 ? (rect.right - right) / 2 : rect.right - right - 1;
      }
    }
    atom.rect = Rect{atom.rect.left + dx, atom.rect.top + dy, atom.rect.right + dx, atom.rect.bottom + dy};
  }
  return bottom + dy;
}

void CHTMLDrawer::Layout(DeviceContext& dc, std::string_view html, const CHTMLFont& font, const Rect& rect,
                         uint16_t alignment) {
  // links_ points into atoms_, so both are emptied together. Atom pointers obtained from HitTest
  // before this call are no longer valid.
  links_.clear();
  atoms_.clear();
  LayoutAndAlign(dc, html, font, rect, alignment, atoms_, links_);
}

void CHTMLDrawer::DrawAtoms(DeviceContext& dc, const AtomList& atoms, platform::Color highlight, bool underline) {
  dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  if (atoms.empty()) return;
  const platform::Font font = dc.State().font;
  const platform::Color textColor = dc.State().textColor;
  for (const std::unique_ptr<CHTMLAtom>& atom : atoms) {
    // A copy, so that the highlight colour and underline do not change the atom's own font.
    CHTMLFont shown = atom->font;
    if (atom->highlighted) {
      shown.color = highlight;
      shown.underline = underline ? 1 : 0;
    }
    dc.SelectFont(shown.CreateGdiFont(dc));
    dc.SetTextColor(shown.color);
    dc.DrawText(atom->text, atom->rect, platform::TextAlign::kLeft);
  }
  // Hands the context back with the font and text colour it came with.
  dc.SelectFont(font);
  dc.SetTextColor(textColor);
}

void CHTMLDrawer::Draw(DeviceContext& dc, platform::Color highlight, bool underline) {
  DrawAtoms(dc, atoms_, highlight, underline);
}

// A link can consist of several atoms, after wrapping or a change of font, and each is tested by
// its own rectangle. The right and bottom edges are outside. `atom` may be null, and on a miss it
// is not written.
bool CHTMLDrawer::HitTest(Point point, CHTMLAtom** atom) const {
  for (CHTMLAtom* link : links_) {
    const Rect& r = link->rect;
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
      if (atom != nullptr) *atom = link;
      return true;
    }
  }
  return false;
}

bool CHTMLDrawer::SetHover(const CHTMLAtom* atom, Rect& update) {
  bool changed = false;
  const auto add = [&](const Rect& r) {
    // An empty rectangle is replaced and not joined; otherwise (0, 0, 0, 0) would stretch the
    // update area to the origin.
    if (update.right <= update.left || update.bottom <= update.top) {
      update = r;
      return;
    }
    update = Rect{std::min(update.left, r.left), std::min(update.top, r.top), std::max(update.right, r.right),
                  std::max(update.bottom, r.bottom)};
  };
  for (CHTMLAtom* link : links_) {
    const bool hovered = link == atom;
    // Only atoms whose state changes join the update: moving from one link atom to another adds
    // both, and a null atom clears the highlight.
    if (hovered == (link->highlighted != 0)) continue;
    link->highlighted = hovered ? 1 : 0;
    add(link->rect);
    changed = true;
  }
  return changed;
}

void CHTMLDrawer::DrawHtml(DeviceContext& dc, std::string_view html, const CHTMLFont& font, const Rect& rect,
                           uint16_t alignment) {
  AtomList atoms;
  std::vector<CHTMLAtom*> links;
  LayoutAndAlign(dc, html, font, rect, alignment, atoms, links);
  // Freshly laid out atoms are not highlighted, so the last two arguments have no effect here.
  DrawAtoms(dc, atoms, 0, false);
}
