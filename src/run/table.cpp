/*
 * Builds each row in one string that is reused from row to row, and ends it with a separate call
 * to the writer.
 */
#include "run/table.h"

#include "platform/decimal_text.h"

namespace kelvora {

// With no characters there are still 25 rows, each holding just its label.
void WriteTable(TextWriter& table, const std::vector<CharacterResult>& characters) {
  std::u16string row = u"Charactor";
  for (const CharacterResult& chara : characters) row.append(u"\t").append(chara.name);
  table.Write(row);
  table.WriteLine();
  for (std::size_t h = 0; h < 24; ++h) {
    row = ToDecimal(static_cast<std::int64_t>(h)) + u":00";
    for (const CharacterResult& chara : characters) {
      row.append(u"\t").append(ToDecimal(chara.tallies[h]));
    }
    table.Write(row);
    table.WriteLine();
  }
}

}  // namespace kelvora
