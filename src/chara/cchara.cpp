/*
 * Keeps a character's votes and times in growing buffers and turns the times into hourly tallies.
 * The decimal counts decide where the next item is stored and how far readers may look, so they
 * can disagree with the buffer sizes, and readers check both. Tallies change only when Translate1
 * is called, so times added later do not show until then.
 */
#include "chara/cchara.h"

#include <algorithm>

#include "chara/hourly_tally.h"
#include "platform/decimal_text.h"

namespace kelvora {
namespace {

// Grows `items` so that `index` exists, keeping what is there.
template <class T>
void StoreAt(std::vector<T>& items, std::int64_t index, T value) {
  if (index < 0) index = 0;
  if (items.size() == static_cast<std::size_t>(index)) {
    items.push_back(std::move(value));
    return;
  }
  // A gap before index is filled with default values, zero for times.
  if (items.size() < static_cast<std::size_t>(index)) items.resize(index + 1);
  items[index] = std::move(value);
}

}  // namespace

void CChara::AddVote(std::u16string_view aa) {
  const std::size_t index =
      static_cast<std::size_t>(std::max<std::int64_t>(IncrementDecimal(VoteNum), 0));
  // The run only ever appends; a count set by hand may also pad with empty votes or replace one.
  while (VoteEnds.size() < index) VoteEnds.push_back(static_cast<std::uint32_t>(Votes.size()));
  if (index == VoteEnds.size()) {
    Votes.append(aa);
    VoteEnds.push_back(static_cast<std::uint32_t>(Votes.size()));
  } else {
    const std::uint32_t start = index == 0 ? 0 : VoteEnds[index - 1];
    // Later ends must move with the text. With ends 3, 7, 9, putting six characters in place of
    // vote 1 gives a growth of 2 and ends 3, 9, 11.
    const std::int64_t growth = static_cast<std::int64_t>(aa.size()) - (VoteEnds[index] - start);
    Votes.replace(start, VoteEnds[index] - start, aa);
    for (std::size_t k = index; k < VoteEnds.size(); ++k) {
      VoteEnds[k] = static_cast<std::uint32_t>(VoteEnds[k] + growth);
    }
  }
}

void CChara::AddTime(std::int32_t aa) {
  StoreAt(Times, IncrementDecimal(TimeNum), aa);
}

void CChara::Translate1() {
  HourlyTally tally;
  const std::int64_t count = FromDecimal(TimeNum);
  // Init leaves old times in place, so TimeNum keeps stale ones out of the tally.
  for (std::int64_t j = 0; j < count && j < std::ssize(Times); ++j) tally.Add(Times[j]);
  TV = tally.Tallies();
}

void CChara::Init() {
  VoteNum = u"0";
  TimeNum = u"0";
  Votes.clear();
  VoteEnds.assign(1, 0);  // one empty vote
}

std::u16string_view CChara::ReadVote(std::int16_t Number) const {
  if (Number < 0 || Number >= FromDecimal(VoteNum) || Number >= std::ssize(VoteEnds)) return {};
  // A vote starts where the one before it ends: with ends 3 and 7, vote 1 is characters 3 to 6.
  const std::uint32_t start = Number == 0 ? 0 : VoteEnds[Number - 1];
  return std::u16string_view(Votes).substr(start, VoteEnds[Number] - start);
}

void CChara::ReleaseVotes() {
  // Swapping with an empty temporary frees the memory, which clear need not do. VoteNum keeps its
  // value.
  std::u16string().swap(Votes);
  std::vector<std::uint32_t>().swap(VoteEnds);
}

std::int32_t CChara::ReadTime(std::int16_t Number) const {
  if (Number < 0 || Number >= FromDecimal(TimeNum) || Number >= std::ssize(Times)) return -2;
  return Times[Number];
}

std::int16_t CChara::ReadTV(std::int16_t Number) const {
  if (Number < 0 || Number > 23) return -2;
  return TV[Number];
}

}  // namespace kelvora
