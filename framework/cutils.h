#pragma once
#include <iterator>
#include <list>

namespace GGame {

// Small helpers for games: cyclic steps through a linked list.
class CUtils {
 public:
  // The node after `node`, or the first node when `node` is the last.
  template <class List, class It>
  static It Next(List& list, It node) {
    It next = std::next(node);
    return next == list.end() ? list.begin() : next;
  }
  // The node before `node`, or the last node when `node` is the first.
  template <class List, class It>
  static It Previous(List& list, It node) {
    return node == list.begin() ? std::prev(list.end()) : std::prev(node);
  }
};

}  // namespace GGame
