/*
 * Gives tests a kQC_String's text as a std::string, and damages a text in a way that repeats for
 * the same seed.
 */
#include "XmlTestSupport.h"

#include <random>

std::string S(const kQC_String& text) { return text.GetSafeString(); }

std::string MutateText(const std::string& text, unsigned seed) {
  std::mt19937 random(seed);
  std::string out = text;
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits && !out.empty(); ++i) {
    const std::size_t at = random() % out.size();
    switch (random() % 5) {
      case 0: out[at] = static_cast<char>(random() & 0xFF); break;
      case 1: out.erase(at, 1 + random() % 16); break;
      // substr builds a separate string first, so out can take in a piece of itself.
      case 2: out.insert(at, out.substr(random() % out.size(), 1 + random() % 24)); break;
      case 3: out.resize(at); break;
      default: out.insert(at, 1, "<>\"/=&;'"[random() % 8]); break;
    }
  }
  return out;
}
