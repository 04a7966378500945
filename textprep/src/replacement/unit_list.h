// The text a replacement run rewrites: its units as a doubly linked list in
// one array, between a head and a tail node, each unit with the automaton
// state after it. A replaced node is kept in a free list and used again, so
// that the nodes stay about as many as the units of the text, however often
// it is rewritten. Inline, with the run that walks it in its hot loops
// (replacement_run.cpp).
#ifndef TARNWICK_HELPER_REPLACEMENT_UNIT_LIST_H_
#define TARNWICK_HELPER_REPLACEMENT_UNIT_LIST_H_

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "replacement/key_automaton.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

class UnitList {
 public:
  using NodeId = std::uint32_t;
  using State = KeyAutomaton::State;
  static constexpr NodeId kHead = 0;
  static constexpr NodeId kTail = 1;
  static constexpr NodeId kFirst = 2;  // the node of a read text's first unit
  static constexpr NodeId kNoNode = UINT32_MAX;
  static constexpr State kReplaced = UINT32_MAX;

  struct Node {
    char16_t unit;
    char16_t folded;
    NodeId prev;
    NodeId next;
    State state;         // after this unit; kReplaced once unlinked
    std::uint32_t mark;  // of an entry's pass (occurrence_choice.h)
  };

  // The nodes around a change: the last one before it and the first after.
  struct Around {
    NodeId before;
    NodeId after;
  };

  // Lays `text` out in place of the text before, unit i in node kFirst + i;
  // a unit's state is state_after(node, folded unit), asked in order.
  template <typename StateAfter>
  void Read(std::u16string_view text, StateAfter state_after);

  // Puts `value` in place of the `length` units that end at `end`. Tells
  // on_removed each node it unlinks and on_added each it links in, in order.
  template <typename OnRemoved, typename OnAdded>
  Around Replace(NodeId end, std::uint32_t length, std::u16string_view value, OnRemoved on_removed,
                 OnAdded on_added);

  Node& operator[](NodeId node) { return nodes_[node]; }
  const Node& operator[](NodeId node) const { return nodes_[node]; }

  void AppendTo(std::u16string& out) const;
  // The nodes of the text as it stands, in order.
  std::vector<NodeId> InOrder() const;

 private:
  NodeId Add(char16_t unit, NodeId prev, NodeId next);

  std::vector<Node> nodes_;
  std::size_t length_ = 0;  // of the text as it stands
  NodeId free_ = kNoNode;   // replaced nodes, chained through `next`, to be used again
};

template <typename StateAfter>
void UnitList::Read(std::u16string_view text, StateAfter state_after) {
  if (text.size() >= UINT32_MAX - kFirst) throw std::length_error("replacement text too long");
  // Room for the text to double: growing the array later would copy it.
  // Only the part in use is ever touched.
  nodes_.reserve(2 * text.size() + 64);
  nodes_.resize(text.size() + kFirst);
  length_ = text.size();
  free_ = kNoNode;
  const auto last = static_cast<NodeId>(text.size() + 1);
  nodes_[kHead] = Node{0, 0, kHead, text.empty() ? kTail : kFirst, KeyAutomaton::kRoot, 0};
  nodes_[kTail] = Node{0, 0, text.empty() ? kHead : last, kTail, KeyAutomaton::kRoot, 0};
  for (NodeId node = kFirst; node <= last; ++node) {
    const char16_t unit = text[node - kFirst];
    const char16_t folded = LowerChar(unit);
    nodes_[node] = Node{unit,
                        folded,
                        node == kFirst ? kHead : node - 1,
                        node == last ? kTail : node + 1,
                        state_after(node, folded),
                        0};
  }
}

template <typename OnRemoved, typename OnAdded>
UnitList::Around UnitList::Replace(NodeId end, std::uint32_t length, std::u16string_view value,
                                   OnRemoved on_removed, OnAdded on_added) {
  NodeId start = end;
  for (std::uint32_t i = 1; i < length; ++i) start = nodes_[start].prev;
  const NodeId before = nodes_[start].prev;
  const NodeId after = nodes_[end].next;
  for (NodeId node = start, next = 0; node != after; node = next) {
    next = nodes_[node].next;
    on_removed(node);
    nodes_[node].state = kReplaced;
    nodes_[node].next = free_;
    free_ = node;
  }
  nodes_[before].next = after;
  nodes_[after].prev = before;
  length_ = length_ - length + value.size();
  for (const char16_t unit : value) on_added(Add(unit, nodes_[after].prev, after));
  return {before, after};
}

// Takes a replaced node where there is one. A queued occurrence that still
// names a reused node is checked against what the node holds now, like any
// other.
inline UnitList::NodeId UnitList::Add(char16_t unit, NodeId prev, NodeId next) {
  const Node node{unit, LowerChar(unit), prev, next, KeyAutomaton::kRoot, 0};
  NodeId id;
  if (free_ != kNoNode) {
    id = free_;
    free_ = nodes_[id].next;
    nodes_[id] = node;
  } else {
    if (nodes_.size() >= UINT32_MAX) throw std::length_error("replacement text too long");
    id = static_cast<NodeId>(nodes_.size());
    nodes_.push_back(node);
  }
  nodes_[prev].next = id;
  nodes_[next].prev = id;
  return id;
}

inline void UnitList::AppendTo(std::u16string& out) const {
  out.reserve(out.size() + length_);
  for (NodeId node = nodes_[kHead].next; node != kTail; node = nodes_[node].next) {
    out.push_back(nodes_[node].unit);
  }
}

inline std::vector<UnitList::NodeId> UnitList::InOrder() const {
  std::vector<NodeId> nodes;
  nodes.reserve(length_);
  for (NodeId node = nodes_[kHead].next; node != kTail; node = nodes_[node].next) {
    nodes.push_back(node);
  }
  return nodes;
}

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_REPLACEMENT_UNIT_LIST_H_
