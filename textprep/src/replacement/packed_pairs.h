// The keys and values of a list of pairs, packed into two buffers: a list of
// hundreds of thousands of pairs then costs a few allocations, not two per
// pair.
#ifndef TARNWICK_HELPER_REPLACEMENT_PACKED_PAIRS_H_
#define TARNWICK_HELPER_REPLACEMENT_PACKED_PAIRS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick_helper {

class PackedPairs {
 public:
  void Reserve(std::size_t pairs, std::size_t key_units, std::size_t value_units) {
    key_offset_.reserve(pairs + 1);
    value_offset_.reserve(pairs + 1);
    keys_.reserve(key_units);
    values_.reserve(value_units);
  }

  void Add(std::u16string_view key, std::u16string_view value) {
    keys_.append(key);
    values_.append(value);
    key_offset_.push_back(keys_.size());
    value_offset_.push_back(values_.size());
  }

  std::size_t Size() const { return key_offset_.size() - 1; }
  bool Empty() const { return Size() == 0; }

  std::u16string_view Key(std::size_t i) const {
    return std::u16string_view(keys_).substr(KeyOffset(i), key_offset_[i + 1] - KeyOffset(i));
  }
  std::u16string_view Value(std::size_t i) const {
    return std::u16string_view(values_).substr(value_offset_[i],
                                               value_offset_[i + 1] - value_offset_[i]);
  }

  // Every key back to back, in list order, and where pair i's key begins.
  const std::u16string& AllKeys() const { return keys_; }
  std::size_t KeyOffset(std::size_t i) const { return key_offset_[i]; }

 private:
  std::u16string keys_;
  std::u16string values_;
  // Pair i's key is keys_[key_offset_[i], key_offset_[i + 1]); the same
  // for values.
  std::vector<std::size_t> key_offset_ = {0};
  std::vector<std::size_t> value_offset_ = {0};
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_REPLACEMENT_PACKED_PAIRS_H_
