/*
 * Turns a grid into comma-separated text and back, and moves that text to and from files.
 * GridToText writes quotes where ParseGridText needs them to find the same fields again, so the
 * two must change together. FillGridFromText builds columns from the first parsed line and rows
 * from the others. SaveGridText and LoadGridText wrap these with file handling and report failures
 * in a message box.
 */
#include "qzstudio/controls/grid/GridTextFile.h"

#include "commons/streams/ReplaceFile.h"
#include "platform/DrawTextFormat.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"

namespace {

constexpr uint32_t kHeadingFormat = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE;

bool NeedsQuotes(std::string_view field) { return field.find_first_of(",\"\r\n") != std::string_view::npos; }

// A quote inside the field is doubled: a"b comes out as "a""b".
void AppendField(std::string& out, std::string_view field, bool keepEmpty) {
  if (!NeedsQuotes(field)) {
    if (field.empty() && keepEmpty) out += "\"\"";
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void Report(const std::string& text) {
  platform::ShowMessage("", text, platform::MessageButtons::Ok, platform::MessageIcon::Error);
}

}  // namespace

std::string GridToText(const GridModel& grid) {
  std::string text;
  const int32_t columns = grid.GetColumnCount();
  for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
    for (int32_t col = 0; col < columns; ++col) {
      const bool last = col + 1 == columns;
      // The reader drops an empty unquoted field at a line's end. In the headings that would lose
      // a column, and in a one-column grid the whole row; elsewhere the cell just stays empty, so
      // no quotes are needed.
      AppendField(text, grid.GetItemText(row, col), last && (row == 0 || columns == 1));
      text += last ? '\n' : ',';
    }
  }
  return text;
}

std::vector<std::vector<std::string>> ParseGridText(std::string_view text) {
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;    // the field began with a quote
  bool inQuotes = false;  // between its quotes
  const auto endField = [&] {
    fields.push_back(std::move(field));
    // A moved-from string has no guaranteed value, so it is cleared before reuse.
    field.clear();
    quoted = false;
  };
  const auto endLine = [&] {
    // `quoted` tells a written "" from nothing at all, so the former is kept as an empty field.
    if (!field.empty() || quoted) endField();
    lines.push_back(std::move(fields));
    fields.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inQuotes) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        inQuotes = false;
      }
    } else if (c == '"' && field.empty() && !quoted) {
      quoted = inQuotes = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;  // a line end of two characters
    } else if (c == '\n') {
      endLine();
    } else {
      field += c;
    }
  }
  // Takes a last line without a line feed. Text that ends in one has nothing pending here and gets
  // no extra empty line.
  if (!field.empty() || quoted || !fields.empty()) endLine();
  return lines;
}

void FillGridFromText(GridModel& grid, std::string_view text) {
  grid.DeleteAllItems();
  const std::vector<std::vector<std::string>> lines = ParseGridText(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string>& fields = lines[i];
    if (i == 0) {
      for (const std::string& heading : fields) grid.InsertColumn(heading, kHeadingFormat);
      continue;
    }
    // Skips blank lines; fields[0] below needs at least one field.
    if (fields.empty()) continue;
    const int32_t row = grid.InsertRow(fields[0]);
    for (std::size_t col = 1; col < fields.size(); ++col) grid.SetItemText(row, static_cast<int32_t>(col), fields[col]);
  }
}

bool SaveGridText(const GridModel& grid, const std::string& path) {
  FileReplacement file(path);
  if (!file.Ready()) {
    Report(platform::Format("%s could not be created.", path));
    return false;
  }
  const std::string text = GridToText(grid);
  // Commit is reached only if the write did not report an error.
  if (file.File().Write(text.data(), text.size()) < 0 || !file.Commit()) {
    Report("Unable to save grid list");
    return false;
  }
  return true;
}

bool LoadGridText(GridGeometry& grid, const std::string& path) {
  platform::File file;
  if (!file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) {
    Report(platform::Format("%s could not be opened: %s", path, file.ErrorText()));
    return false;
  }
  // Cleared after the file has opened, so a failed open leaves the grid as it was.
  grid.DeleteAllItems();
  std::string text;
  char buffer[65536];
  for (;;) {
    const int64_t got = file.Read(buffer, sizeof buffer);
    if (got < 0) {
      Report("Unable to load grid data");
      return false;
    }
    if (got == 0) break;
    // The whole text is collected before parsing, because a quoted field or a line end may fall
    // across two reads.
    text.append(buffer, static_cast<std::size_t>(got));
  }
  FillGridFromText(grid, text);
  grid.AutoSizeColumns();
  return true;
}
