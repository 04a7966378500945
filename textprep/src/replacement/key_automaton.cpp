#include "replacement/key_automaton.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace tarnwick_helper {

namespace {

std::size_t CommonPrefix(std::u16string_view a, std::u16string_view b) {
  const std::size_t limit = std::min(a.size(), b.size());
  std::size_t common = 0;
  while (common < limit && a[common] == b[common]) ++common;
  return common;
}

}  // namespace

KeyAutomaton::KeyAutomaton(const std::vector<std::u16string_view>& sorted_keys) {
  BuildTrie(sorted_keys);
}

KeyAutomaton::State KeyAutomaton::Child(State state, char16_t unit) const {
  const auto begin = edge_unit_.begin() + states_[state].first_edge;
  const auto end = edge_unit_.begin() + states_[state + 1].first_edge;
  const auto it = std::lower_bound(begin, end, unit);
  if (it == end || *it != unit) return kRoot;
  return edge_child_[static_cast<std::size_t>(it - edge_unit_.begin())];
}

// Sorted keys give the trie in one pass: each key shares with the one before
// it exactly their common prefix, and a parent's children appear in
// ascending order of their units.
void KeyAutomaton::BuildTrie(const std::vector<std::u16string_view>& sorted_keys) {
  // Counted first, so that the arrays are allocated once and no larger
  // than needed.
  std::size_t edges = 0;
  for (std::size_t k = 0; k < sorted_keys.size(); ++k) {
    edges +=
        sorted_keys[k].size() - (k == 0 ? 0 : CommonPrefix(sorted_keys[k - 1], sorted_keys[k]));
  }
  if (edges >= UINT32_MAX - 2) throw std::length_error("replacement keys too long");
  states_.reserve(edges + 2);
  states_.assign(1, StateInfo{0, kRoot, kNoKey, 0});
  std::vector<std::uint32_t> key_of_state(1, kNoKey);
  key_of_state.reserve(edges + 1);
  std::vector<State> edge_parent;
  std::vector<char16_t> edge_unit;
  std::vector<State> edge_child;
  edge_parent.reserve(edges);
  edge_unit.reserve(edges);
  edge_child.reserve(edges);
  keys_.resize(sorted_keys.size());

  std::vector<State> path(1, kRoot);  // the states of the previous key's prefixes
  for (std::size_t k = 0; k < sorted_keys.size(); ++k) {
    const std::u16string_view key = sorted_keys[k];
    path.resize((k == 0 ? 0 : CommonPrefix(sorted_keys[k - 1], key)) + 1);
    for (std::size_t i = path.size() - 1; i < key.size(); ++i) {
      const auto child = static_cast<State>(states_.size());
      states_.push_back(StateInfo{0, kRoot, kNoKey, static_cast<std::uint32_t>(i + 1)});
      key_of_state.push_back(kNoKey);
      edge_parent.push_back(path.back());
      edge_unit.push_back(key[i]);
      edge_child.push_back(child);
      path.push_back(child);
    }
    key_of_state[path.back()] = static_cast<std::uint32_t>(k);
    keys_[k].state = path.back();
    keys_[k].length = static_cast<std::uint32_t>(key.size());
  }
  states_.push_back(StateInfo{0, kRoot, kNoKey, 0});

  key_units_.assign(std::size_t{1} << 10, 0);
  for (const char16_t unit : edge_unit) key_units_[unit >> 6] |= std::uint64_t{1} << (unit & 63);
  SortEdgesByParent(edge_parent, edge_unit, edge_child);
  root_next_.assign(kRootTableSize, kRoot);
  for (std::uint32_t e = states_[kRoot].first_edge; e < states_[kRoot + 1].first_edge; ++e) {
    if (edge_unit_[e] < kRootTableSize) root_next_[edge_unit_[e]] = edge_child_[e];
  }
  LinkFallbacks(key_of_state);
}

// A stable counting sort keeps each parent's children in ascending order.
void KeyAutomaton::SortEdgesByParent(const std::vector<State>& edge_parent,
                                     const std::vector<char16_t>& edge_unit,
                                     const std::vector<State>& edge_child) {
  for (const State parent : edge_parent) ++states_[parent + 1].first_edge;
  for (std::size_t s = 1; s < states_.size(); ++s) {
    states_[s].first_edge += states_[s - 1].first_edge;
  }
  std::vector<std::uint32_t> next_slot(states_.size());
  for (std::size_t s = 0; s < states_.size(); ++s) next_slot[s] = states_[s].first_edge;
  edge_unit_.resize(edge_unit.size());
  edge_child_.resize(edge_child.size());
  for (std::size_t e = 0; e < edge_parent.size(); ++e) {
    const std::uint32_t slot = next_slot[edge_parent[e]]++;
    edge_unit_[slot] = edge_unit[e];
    edge_child_[slot] = edge_child[e];
  }
}

// Breadth first, so that every shorter state is linked before it is used.
void KeyAutomaton::LinkFallbacks(const std::vector<std::uint32_t>& key_of_state) {
  std::vector<State> breadth_first;
  breadth_first.reserve(states_.size());
  breadth_first.push_back(kRoot);
  for (std::size_t i = 0; i < breadth_first.size(); ++i) {
    const State state = breadth_first[i];
    for (std::uint32_t e = states_[state].first_edge; e < states_[state + 1].first_edge; ++e) {
      const State child = edge_child_[e];
      const State fallback = state == kRoot ? kRoot : Next(states_[state].fallback, edge_unit_[e]);
      states_[child].fallback = fallback;
      states_[child].ending_key =
          key_of_state[child] != kNoKey ? key_of_state[child] : states_[fallback].ending_key;
      breadth_first.push_back(child);
    }
  }
  for (KeyInfo& key : keys_) key.shorter_ending = states_[states_[key.state].fallback].ending_key;
  NumberFallbackTree(breadth_first);
}

// Pre-order numbers of the tree whose parent links are the fallbacks: a key
// ends in a state exactly when the state lies in the key state's subtree.
// A fallback is shorter than its state, so breadth-first order visits parents
// before children and its reverse visits children first.
void KeyAutomaton::NumberFallbackTree(const std::vector<State>& breadth_first) {
  std::vector<std::uint32_t> subtree_size(breadth_first.size(), 1);
  for (std::size_t i = breadth_first.size(); i-- > 1;) {
    subtree_size[states_[breadth_first[i]].fallback] += subtree_size[breadth_first[i]];
  }
  fallback_order_.assign(breadth_first.size(), 0);
  std::vector<std::uint32_t> next_free(breadth_first.size(), 1);
  for (std::size_t i = 1; i < breadth_first.size(); ++i) {
    const State state = breadth_first[i];
    const State parent = states_[state].fallback;
    fallback_order_[state] = next_free[parent];
    next_free[parent] += subtree_size[state];
    next_free[state] = fallback_order_[state] + 1;
  }
  for (KeyInfo& key : keys_) {
    key.subtree_begin = fallback_order_[key.state];
    key.subtree_end = key.subtree_begin + subtree_size[key.state];
  }
}

}  // namespace tarnwick_helper
