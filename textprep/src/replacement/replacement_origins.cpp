/*
 * Traces each node of the unit list back to an original unit or to the replacement that inserted
 * it, and turns that into edits with their causes. Read starts a stretch; each replacement then
 * calls Begin, Consume for the nodes it takes and Insert for those it adds, so the last element of
 * replacements_ is the one in progress. Report merges what is left to merge and walks the stretch
 * and its output side by side.
 */
#include "replacement/replacement_origins.h"

#include <algorithm>

namespace tarnwick_helper {

// The top bit of an origin tags inserted units, so length must stay below 0x80000000. kNone
// carries that bit too, so Consume and Report may only see nodes that Read or Insert filled in.
void RunOrigins::Read(std::uint32_t length, std::uint32_t first_node) {
  length_ = length;
  replacements_.clear();
  origin_.assign(static_cast<std::size_t>(first_node) + length, kNone);
  for (std::uint32_t k = 0; k < length; ++k) origin_[first_node + k] = k;
}

void RunOrigins::Begin(std::uint32_t entry) {
  const auto id = static_cast<std::uint32_t>(replacements_.size());
  // It starts as its own root with an empty span: low at the maximum and high at 0 let the first
  // min and max set both.
  replacements_.push_back(Replacement{entry, id, kNone, 0});
}

void RunOrigins::Consume(std::uint32_t node) {
  const std::uint32_t current = static_cast<std::uint32_t>(replacements_.size() - 1);
  const std::uint32_t origin = origin_[node];
  if ((origin & kInserted) != 0) {
    const std::uint32_t earlier = Find(origin & ~kInserted);
    // With "abc", b -> x and then ax -> y, the second replacement takes unit 0 and the inserted x;
    // joining the first one's [1, 2) widens its span to [0, 2).
    if (earlier != current) Join(earlier, current);
    return;
  }
  Replacement& r = replacements_[current];
  r.low = std::min(r.low, origin);
  r.high = std::max(r.high, origin + 1);
}

void RunOrigins::Insert(std::uint32_t node) {
  if (node >= origin_.size()) origin_.resize(static_cast<std::size_t>(node) + 1, kNone);
  origin_[node] = kInserted | static_cast<std::uint32_t>(replacements_.size() - 1);
}

std::uint32_t RunOrigins::Find(std::uint32_t r) {
  while (replacements_[r].parent != r) {
    // Path halving: each visited node is pointed at its grandparent, which keeps later look-ups
    // short.
    replacements_[r].parent = replacements_[replacements_[r].parent].parent;
    r = replacements_[r].parent;
  }
  return r;
}

// `into` is a root; the root of `from` joins it.
void RunOrigins::Join(std::uint32_t from, std::uint32_t into) {
  const std::uint32_t root = Find(from);
  if (root == into) return;
  replacements_[root].parent = into;
  replacements_[into].low = std::min(replacements_[into].low, replacements_[root].low);
  replacements_[into].high = std::max(replacements_[into].high, replacements_[root].high);
}

void RunOrigins::Report(const std::vector<std::uint32_t>& final_nodes, std::size_t in_offset,
                        std::size_t out_offset, const EntryCauses& causes,
                        const EditRecorder& edits) {
  const auto count = static_cast<std::uint32_t>(replacements_.size());
  if (count == 0) return;
  // Each change by the first unit of the stretch it took.
  std::vector<std::uint32_t> at(length_, kNone);
  for (std::uint32_t r = 0; r < count; ++r) {
    // Roots never share a low, since an original unit is consumed at most once.
    if (Find(r) == r) at[replacements_[r].low] = r;
  }
  // A change inside another's span joins it.
  for (std::uint32_t k = 0; k < length_;) {
    const std::uint32_t outer = at[k];
    if (outer == kNone) {
      ++k;
      continue;
    }
    // Removing b from "abc" and then replacing ac gives spans [1, 2) and [0, 3); the first is
    // absorbed here. The bound is read afresh each time because Join can raise high.
    for (++k; k < replacements_[outer].high; ++k) {
      if (at[k] == kNone) continue;
      Join(at[k], outer);
      at[k] = kNone;
    }
  }
  // Where each original unit and each change's output went.
  std::vector<std::uint32_t> out_of_unit(length_, kNone);
  std::vector<std::uint32_t> out_begin(count, kNone);
  std::vector<std::uint32_t> out_end(count, kNone);
  for (std::uint32_t p = 0; p < final_nodes.size(); ++p) {
    const std::uint32_t origin = origin_[final_nodes[p]];
    if ((origin & kInserted) == 0) {
      out_of_unit[origin] = p;
      continue;
    }
    const std::uint32_t root = Find(origin & ~kInserted);
    if (out_begin[root] == kNone) out_begin[root] = p;
    out_end[root] = p + 1;
  }
  // The replacements of each change, in the order they were made.
  std::vector<std::uint32_t> first_member(count + 1, 0);
  // A counting sort by root; going through r in ascending order keeps each group in the order of
  // application.
  for (std::uint32_t r = 0; r < count; ++r) ++first_member[Find(r) + 1];
  for (std::uint32_t r = 0; r < count; ++r) first_member[r + 1] += first_member[r];
  std::vector<std::uint32_t> members(count);
  std::vector<std::uint32_t> filled(first_member.begin(), first_member.end() - 1);
  for (std::uint32_t r = 0; r < count; ++r) members[filled[Find(r)]++] = r;

  const auto cause_of = [&](std::uint32_t r) {
    const std::uint32_t entry = replacements_[r].entry;
    return Cause::Entry(causes.list, (*causes.index)[entry], 0, entry);
  };
  std::uint32_t cursor = 0;
  for (std::uint32_t k = 0; k < length_;) {
    const std::uint32_t change = at[k];
    if (change == kNone) {
      cursor = out_of_unit[k] + 1;
      ++k;
      continue;
    }
    // A change with no units left in the output gets an empty range at cursor, just past the
    // output of what precedes it.
    const std::uint32_t begin = out_begin[change] == kNone ? cursor : out_begin[change];
    const std::uint32_t end = out_begin[change] == kNone ? cursor : out_end[change];
    const std::uint32_t high = replacements_[change].high;
    edits.Replace(in_offset + k, in_offset + high, out_offset + begin, out_offset + end,
                  cause_of(members[first_member[change]]));
    for (std::uint32_t m = first_member[change] + 1; m < first_member[change + 1]; ++m) {
      edits.AddCause(cause_of(members[m]));
    }
    cursor = end;
    k = high;
  }
}

}  // namespace tarnwick_helper
