// An Aho-Corasick automaton over a set of distinct folded keys: one step per
// text unit tells which keys end at that unit.
#ifndef TARNWICK_HELPER_KEY_AUTOMATON_H_
#define TARNWICK_HELPER_KEY_AUTOMATON_H_

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick_helper {

class KeyAutomaton {
 public:
  // A state is the longest suffix of the text read so far that begins some
  // key; the keys ending at that unit are the suffixes of it that are keys.
  using State = std::uint32_t;
  static constexpr State kRoot = 0;
  static constexpr std::uint32_t kNoKey = UINT32_MAX;

  // `sorted_keys` are distinct, non-empty and in ascending order; key k of
  // the automaton is sorted_keys[k].
  explicit KeyAutomaton(const std::vector<std::u16string>& sorted_keys);

  State Next(State state, char16_t folded_unit) const;

  // The length of the text suffix that the state stands for.
  std::uint32_t Depth(State state) const { return depth_[state]; }
  std::uint32_t KeyLength(std::uint32_t key) const { return depth_[key_state_[key]]; }
  std::size_t StateCount() const { return depth_.size(); }

  // Calls on_key(key) for every key longer than `longer_than` that ends where
  // the automaton is in `state`, longest first.
  template <typename OnKey>
  void ForEachKeyEndingIn(State state, std::uint32_t longer_than, OnKey on_key) const {
    for (std::uint32_t key = ending_key_[state]; key != kNoKey && KeyLength(key) > longer_than;
         key = shorter_ending_key_[key]) {
      on_key(key);
    }
  }

  // Whether `key` ends where the automaton is in `state`: the key's state is
  // the state itself or one of its fallbacks, which the numbering of the
  // fallback tree answers with two comparisons.
  bool EndsIn(std::uint32_t key, State state) const {
    const std::uint32_t order = fallback_order_[state];
    return order >= fallback_order_[key_state_[key]] && order < key_subtree_end_[key];
  }

 private:
  void BuildTrie(const std::vector<std::u16string>& sorted_keys);
  void SortEdgesByParent(const std::vector<State>& edge_parent, std::vector<char16_t>& edge_unit,
                         std::vector<State>& edge_child);
  void LinkFallbacks(const std::vector<std::uint32_t>& key_of_state);
  void NumberFallbackTree(const std::vector<State>& breadth_first);
  State Child(State state, char16_t unit) const;

  // Per state.
  std::vector<std::uint32_t> depth_;
  std::vector<State> fallback_;            // the longest proper suffix that is a state
  std::vector<std::uint32_t> ending_key_;  // the longest key that ends here, or kNoKey
  std::vector<std::uint32_t> first_edge_;  // edges of state s: [first_edge_[s], first_edge_[s+1])
  std::vector<std::uint32_t> fallback_order_;  // pre-order number in the fallback tree
  // Per edge, grouped by parent, units ascending within a group.
  std::vector<char16_t> edge_unit_;
  std::vector<State> edge_child_;
  // Most fallbacks end at the root, so it reads the units of Latin and
  // Cyrillic text through a table, not a search.
  static constexpr char16_t kRootTableSize = 0x0500;
  std::vector<State> root_next_;
  // Per key.
  std::vector<State> key_state_;
  std::vector<std::uint32_t> shorter_ending_key_;  // the next shorter key ending with it
  std::vector<std::uint32_t> key_subtree_end_;     // end of its fallback subtree's numbers
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_KEY_AUTOMATON_H_
