#include "key_automaton.h"

#include <algorithm>
#include <cstddef>

namespace tarnwick_helper {

KeyAutomaton::KeyAutomaton(const std::vector<std::u16string>& sorted_keys) {
  BuildTrie(sorted_keys);
}

KeyAutomaton::State KeyAutomaton::Next(State state, char16_t folded_unit) const {
  // Each fallback is shorter, and each unit adds at most one to the depth, so
  // over a whole text the fallbacks taken are at most its length.
  for (;;) {
    if (state == kRoot && folded_unit < kRootTableSize) return root_next_[folded_unit];
    const State child = Child(state, folded_unit);
    if (state == kRoot) return child;
    if (child != kRoot) return child;
    state = fallback_[state];
  }
}

KeyAutomaton::State KeyAutomaton::Child(State state, char16_t unit) const {
  const auto begin = edge_unit_.begin() + first_edge_[state];
  const auto end = edge_unit_.begin() + first_edge_[state + 1];
  const auto it = std::lower_bound(begin, end, unit);
  if (it == end || *it != unit) return kRoot;
  return edge_child_[static_cast<std::size_t>(it - edge_unit_.begin())];
}

// Sorted keys give the trie in one pass: each key shares with the one before
// it exactly their common prefix, and a parent's children appear in
// ascending order of their units.
void KeyAutomaton::BuildTrie(const std::vector<std::u16string>& sorted_keys) {
  depth_.assign(1, 0);
  std::vector<std::uint32_t> key_of_state(1, kNoKey);
  std::vector<State> edge_parent;
  std::vector<char16_t> edge_unit;
  std::vector<State> edge_child;
  key_state_.resize(sorted_keys.size());

  std::vector<State> path(1, kRoot);  // the states of the previous key's prefixes
  const std::u16string* previous = nullptr;
  for (std::size_t k = 0; k < sorted_keys.size(); ++k) {
    const std::u16string& key = sorted_keys[k];
    std::size_t common = 0;
    if (previous != nullptr) {
      const std::size_t limit = std::min(previous->size(), key.size());
      while (common < limit && (*previous)[common] == key[common]) ++common;
    }
    path.resize(common + 1);
    for (std::size_t i = common; i < key.size(); ++i) {
      const auto child = static_cast<State>(depth_.size());
      depth_.push_back(static_cast<std::uint32_t>(i + 1));
      key_of_state.push_back(kNoKey);
      edge_parent.push_back(path.back());
      edge_unit.push_back(key[i]);
      edge_child.push_back(child);
      path.push_back(child);
    }
    key_of_state[path.back()] = static_cast<std::uint32_t>(k);
    key_state_[k] = path.back();
    previous = &key;
  }

  SortEdgesByParent(edge_parent, edge_unit, edge_child);
  root_next_.assign(kRootTableSize, kRoot);
  for (std::uint32_t e = first_edge_[kRoot]; e < first_edge_[kRoot + 1]; ++e) {
    if (edge_unit_[e] < kRootTableSize) root_next_[edge_unit_[e]] = edge_child_[e];
  }
  LinkFallbacks(key_of_state);
}

// A stable counting sort keeps each parent's children in ascending order.
void KeyAutomaton::SortEdgesByParent(const std::vector<State>& edge_parent,
                                     std::vector<char16_t>& edge_unit,
                                     std::vector<State>& edge_child) {
  first_edge_.assign(depth_.size() + 1, 0);
  for (const State parent : edge_parent) ++first_edge_[parent + 1];
  for (std::size_t s = 0; s < depth_.size(); ++s) first_edge_[s + 1] += first_edge_[s];
  std::vector<std::uint32_t> next_slot(first_edge_.begin(), first_edge_.end() - 1);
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
  fallback_.assign(depth_.size(), kRoot);
  ending_key_.assign(depth_.size(), kNoKey);
  std::vector<State> breadth_first;
  breadth_first.reserve(depth_.size());
  breadth_first.push_back(kRoot);
  for (std::size_t i = 0; i < breadth_first.size(); ++i) {
    const State state = breadth_first[i];
    for (std::uint32_t e = first_edge_[state]; e < first_edge_[state + 1]; ++e) {
      const State child = edge_child_[e];
      fallback_[child] = state == kRoot ? kRoot : Next(fallback_[state], edge_unit_[e]);
      ending_key_[child] =
          key_of_state[child] != kNoKey ? key_of_state[child] : ending_key_[fallback_[child]];
      breadth_first.push_back(child);
    }
  }
  shorter_ending_key_.resize(key_state_.size());
  for (std::size_t k = 0; k < key_state_.size(); ++k) {
    shorter_ending_key_[k] = ending_key_[fallback_[key_state_[k]]];
  }
  NumberFallbackTree(breadth_first);
}

// Pre-order numbers of the tree whose parent links are the fallbacks: a key
// ends in a state exactly when the state lies in the key state's subtree.
// A fallback is shorter than its state, so breadth-first order visits parents
// before children and its reverse visits children first.
void KeyAutomaton::NumberFallbackTree(const std::vector<State>& breadth_first) {
  std::vector<std::uint32_t> subtree_size(depth_.size(), 1);
  for (std::size_t i = breadth_first.size(); i-- > 1;) {
    subtree_size[fallback_[breadth_first[i]]] += subtree_size[breadth_first[i]];
  }
  fallback_order_.assign(depth_.size(), 0);
  std::vector<std::uint32_t> next_free(depth_.size(), 1);
  for (std::size_t i = 1; i < breadth_first.size(); ++i) {
    const State state = breadth_first[i];
    const State parent = fallback_[state];
    fallback_order_[state] = next_free[parent];
    next_free[parent] += subtree_size[state];
    next_free[state] = fallback_order_[state] + 1;
  }
  key_subtree_end_.resize(key_state_.size());
  for (std::size_t k = 0; k < key_state_.size(); ++k) {
    key_subtree_end_[k] = fallback_order_[key_state_[k]] + subtree_size[key_state_[k]];
  }
}

}  // namespace tarnwick_helper
