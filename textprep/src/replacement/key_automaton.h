// An Aho-Corasick automaton over a set of distinct folded keys: one step per
// text unit tells which keys end at that unit.
#ifndef TARNWICK_HELPER_REPLACEMENT_KEY_AUTOMATON_H_
#define TARNWICK_HELPER_REPLACEMENT_KEY_AUTOMATON_H_

#include <cstdint>
#include <string_view>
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
  explicit KeyAutomaton(const std::vector<std::u16string_view>& sorted_keys);

  State Next(State state, char16_t folded_unit) const {
    // Each fallback is shorter, and each unit adds at most one to the depth,
    // so over a whole text the fallbacks taken are at most its length.
    for (;;) {
      if (state == kRoot && folded_unit < kRootTableSize) return root_next_[folded_unit];
      const State child = Child(state, folded_unit);
      if (child != kRoot || state == kRoot) return child;
      state = states_[state].fallback;
    }
  }

  // Whether some key holds the unit. A text unit that no key holds is part of
  // no occurrence, and the automaton is at the root after it.
  bool IsKeyUnit(char16_t folded_unit) const {
    return (key_units_[folded_unit >> 6] >> (folded_unit & 63)) & 1;
  }

  // Whether some key ends where the automaton is in `state`.
  bool AnyKeyEndsIn(State state) const { return states_[state].ending_key != kNoKey; }

  // The length of the text suffix that the state stands for.
  std::uint32_t Depth(State state) const { return states_[state].depth; }
  std::uint32_t KeyLength(std::uint32_t key) const { return keys_[key].length; }

  // Calls on_key(key) for every key longer than `longer_than` that ends where
  // the automaton is in `state`, longest first.
  template <typename OnKey>
  void ForEachKeyEndingIn(State state, std::uint32_t longer_than, OnKey on_key) const {
    for (std::uint32_t key = states_[state].ending_key;
         key != kNoKey && keys_[key].length > longer_than; key = keys_[key].shorter_ending) {
      on_key(key);
    }
  }

  // Whether `key` ends where the automaton is in `state`: the key's state is
  // the state itself or one of its fallbacks, which the numbering of the
  // fallback tree answers with two comparisons.
  bool EndsIn(std::uint32_t key, State state) const {
    const std::uint32_t order = fallback_order_[state];
    return order >= keys_[key].subtree_begin && order < keys_[key].subtree_end;
  }

 private:
  // What one step and the keys ending at a state need, side by side.
  struct StateInfo {
    std::uint32_t first_edge;  // the state's edges run to the next state's first
    State fallback;            // the longest proper suffix that is a state
    std::uint32_t ending_key;  // the longest key that ends here, or kNoKey
    std::uint32_t depth;
  };
  struct KeyInfo {
    State state;
    std::uint32_t length;
    std::uint32_t shorter_ending;  // the next shorter key that ends with it
    // Its state's subtree in the fallback tree, as pre-order numbers.
    std::uint32_t subtree_begin;
    std::uint32_t subtree_end;
  };

  // Most fallbacks end at the root, so it reads the units of Latin and
  // Cyrillic text through a table, not a search.
  static constexpr char16_t kRootTableSize = 0x0500;

  void BuildTrie(const std::vector<std::u16string_view>& sorted_keys);
  void SortEdgesByParent(const std::vector<State>& edge_parent,
                         const std::vector<char16_t>& edge_unit,
                         const std::vector<State>& edge_child);
  void LinkFallbacks(const std::vector<std::uint32_t>& key_of_state);
  void NumberFallbackTree(const std::vector<State>& breadth_first);
  State Child(State state, char16_t unit) const;

  // One per state and a last one that only ends the edges.
  std::vector<StateInfo> states_;
  std::vector<std::uint32_t> fallback_order_;  // pre-order number in the fallback tree
  // Per edge, grouped by parent, units ascending within a group.
  std::vector<char16_t> edge_unit_;
  std::vector<State> edge_child_;
  std::vector<State> root_next_;
  std::vector<std::uint64_t> key_units_;  // a bit per unit that some key holds
  std::vector<KeyInfo> keys_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_REPLACEMENT_KEY_AUTOMATON_H_
