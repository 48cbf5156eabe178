// CHTMLDrawer: lays out and draws a small subset of HTML in a rectangle of a device
// context, with word wrapping: bold, italic and underline (b, strong, i, em, u), line
// breaks (br), paragraphs with alignment (p align=left|center|right), centring
// (center), links (a href=...) and fonts with face, size (1 to 7, or relative with
// + and -) and colour (#RRGGBB, #RGB padded to six digits, or a colour name). It
// keeps the laid-out atoms so that a window can redraw them, find the link under the
// mouse and highlight it.
//
// Malformed input never fails: a '<' without a later '>' and the text after it stay
// text, an '&' without a later ';' stays text, unknown tags and character references
// are dropped (the search for references restarts after each one, so "&amp;lt;" ends
// as "<"), bad numbers read as 0 and unknown colours change nothing. Tags are known by
// their first letters: any tag starting with "p" is a paragraph and with "a" a link.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DeviceContext.h"
#include "qzstudio/htmldrawer/CHTMLAtom.h"

class CHTMLDrawer {
 public:
  using AtomList = std::vector<std::unique_ptr<CHTMLAtom>>;

  virtual ~CHTMLDrawer() = default;

  // Replaces the atoms by the layout of `html` in `rect`, starting in `font` and
  // `alignment`.
  void Layout(platform::DeviceContext& dc, std::string_view html, const CHTMLFont& font, const platform::Rect& rect,
              uint16_t alignment);
  // Draws every atom; highlighted atoms in the highlight colour and underline.
  void Draw(platform::DeviceContext& dc, platform::Color highlight, bool underline);
  // The first link atom whose rectangle holds the point.
  bool HitTest(platform::Point point, CHTMLAtom** atom) const;
  // Highlights the link atom `atom` (none: null) and clears the others; the
  // rectangles of the atoms that changed are added to `update`. True when any did.
  bool SetHover(const CHTMLAtom* atom, platform::Rect& update);
  // Lays out and draws once without keeping anything.
  static void DrawHtml(platform::DeviceContext& dc, std::string_view html, const CHTMLFont& font,
                       const platform::Rect& rect, uint16_t alignment);

  const AtomList& GetAtoms() const { return atoms_; }
  const std::vector<CHTMLAtom*>& GetLinks() const { return links_; }

  // ---- The steps, for the tests ---------------------------------------------------
  // The runs of text and the line ends ("\r\n" atoms) of `html`.
  static AtomList ParseHtmlAtoms(std::string_view html, const CHTMLFont& font, uint16_t alignment);
  // Parallel lists of the name=value attributes of a tag's text.
  static void ParseAttributes(std::string_view text, std::vector<std::string>& names, std::vector<std::string>& values);
  // A base-10 number between blanks and tabs; 0 for anything else.
  static int32_t ParseDecimal(std::string_view text);
  // Hexadecimal digits by position; other characters take a position and add 0.
  static int32_t ParseHexNumber(std::string_view text);
  // Lays out the parsed atoms into `out` (and the link atoms into `links`); answers
  // the bottom of the text after vertical centring, 0 when there is nothing.
  static int32_t LayoutAndAlign(platform::DeviceContext& dc, std::string_view html, const CHTMLFont& font,
                                const platform::Rect& rect, uint16_t alignment, AtomList& out,
                                std::vector<CHTMLAtom*>& links);

 private:
  static void DrawAtoms(platform::DeviceContext& dc, const AtomList& atoms, platform::Color highlight, bool underline);

  AtomList atoms_;
  std::vector<CHTMLAtom*> links_;  // the atoms of atoms_ with a link
};
