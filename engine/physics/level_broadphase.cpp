#include "engine/physics/level_broadphase.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace fp::engine::physics {

namespace {

// The stage lists of the base class hold each proxy once, newest first.
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0])
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Nodes are made and freed as the tree itself makes and frees them, so that its own
// insertions and removals can go on from a tree built here.
btDbvtNode* NewNode() { return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode(); }

/// Finds the pairs a new proxy makes with what the trees already hold, as the base
/// class does for a proxy it takes in.
struct NewPairs : btDbvt::ICollide {
  NewPairs(btDbvtBroadphase& b, btDbvtProxy& p) : broadphase(b), proxy(p) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btDbvtProxy*>(leaf->data);
    if (other == &proxy) return;
    // The older proxy comes first, as in the base class.
    btDbvtProxy* a = other;
    btDbvtProxy* b = &proxy;
    if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
    broadphase.m_paircache->addOverlappingPair(a, b);
    ++broadphase.m_newpairs;
  }
  btDbvtBroadphase& broadphase;
  btDbvtProxy& proxy;
};

/// A leaf placed along a curve that visits space cell by cell, so that leaves near
/// each other in the order are near each other in the level.
struct Placed {
  std::uint32_t cell;
  int id;
  btDbvtNode* leaf;
};

// Spreads the low 10 bits of `v` to every third bit.
std::uint32_t Spread(std::uint32_t v) {
  v &= 0x3ff;
  v = (v | (v << 16)) & 0x030000ff;
  v = (v | (v << 8)) & 0x0300f00f;
  v = (v | (v << 4)) & 0x030c30c3;
  v = (v | (v << 2)) & 0x09249249;
  return v;
}

/// A balanced tree over `items` in their order: halves by count, so its depth is the
/// least there is and a removal or a ray walks few levels.
btDbvtNode* BuildBalanced(Placed* items, std::size_t n, btDbvtNode* parent) {
  if (n == 1) {
    items[0].leaf->parent = parent;
    return items[0].leaf;
  }
  btDbvtNode* node = NewNode();
  node->parent = parent;
  node->childs[0] = BuildBalanced(items, n / 2, node);
  node->childs[1] = BuildBalanced(items + n / 2, n - n / 2, node);
  Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
  return node;
}

/// Collects the leaves below `root` and frees its inner nodes.
void TakeLeaves(btDbvtNode* root, std::vector<btDbvtNode*>& leaves) {
  if (!root) return;
  std::vector<btDbvtNode*> stack{root};
  while (!stack.empty()) {
    btDbvtNode* n = stack.back();
    stack.pop_back();
    if (n->isleaf()) {
      leaves.push_back(n);
      continue;
    }
    stack.push_back(n->childs[1]);
    stack.push_back(n->childs[0]);
    btAlignedFree(n);
  }
}

// Below this many colliders a tree is as good built one insertion at a time.
constexpr int kSmallTree = 256;

}  // namespace

btBroadphaseProxy* LevelBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int group, int mask,
                                                btDispatcher* dispatcher) {
  if (!(group & fixedGroups_)) {
    Settle();
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask,
                                         dispatcher);
  }
  auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
      btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
  proxy->stage = STAGECOUNT;
  proxy->m_uniqueId = ++m_gid;
  proxy->leaf = nullptr;
  ListAppend(proxy, m_stageRoots[STAGECOUNT]);
  waiting_.push_back(proxy);
  joinedInStage_[m_stageCurrent] = true;
  // Pairs with what is already there are found now, as for any proxy; fixed colliders
  // make no pairs with each other, so those still waiting need not be looked at.
  if (!m_deferedcollide) {
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    NewPairs pairs(*this, *proxy);
    m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, volume, pairs);
    m_sets[FIXED_SET].collideTV(m_sets[FIXED_SET].m_root, volume, pairs);
  }
  return proxy;
}

void LevelBroadphase::Settle() {
  if (waiting_.empty()) return;
  btDbvt& fixed = m_sets[FIXED_SET];
  const std::size_t have = static_cast<std::size_t>(fixed.m_leaves);
  if (have + waiting_.size() > kSmallTree && waiting_.size() * 4 >= have) {
    BuildFixed(waiting_);
  } else {
    for (btDbvtProxy* p : waiting_)
      p->leaf = fixed.insert(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), p);
  }
  waiting_.clear();
}

void LevelBroadphase::BuildFixed(const std::vector<btDbvtProxy*>& extra) {
  btDbvt& fixed = m_sets[FIXED_SET];
  std::vector<btDbvtNode*> leaves;
  leaves.reserve(static_cast<std::size_t>(fixed.m_leaves) + extra.size());
  TakeLeaves(fixed.m_root, leaves);
  for (btDbvtProxy* p : extra) {
    btDbvtNode* leaf = NewNode();
    leaf->volume = btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax);
    leaf->data = p;
    leaf->childs[1] = nullptr;
    p->leaf = leaf;
    leaves.push_back(leaf);
  }
  fixed.m_root = nullptr;
  fixed.m_leaves = static_cast<int>(leaves.size());
  balancedLeaves_ = fixed.m_leaves;
  if (leaves.empty()) return;

  btVector3 low = leaves[0]->volume.Center(), high = low;
  for (const btDbvtNode* l : leaves) {
    low.setMin(l->volume.Center());
    high.setMax(l->volume.Center());
  }
  const btVector3 extent = high - low;
  std::vector<Placed> items;
  items.reserve(leaves.size());
  for (btDbvtNode* l : leaves) {
    const btVector3 c = l->volume.Center() - low;
    std::uint32_t cell = 0;
    for (int axis = 0; axis < 3; ++axis) {
      const float span = extent[axis];
      float at = span > 0 ? c[axis] / span * 1023.0f : 0.0f;
      // A collider placed out of all reason (infinite or not a number) goes first.
      if (!(at >= 0.0f)) at = 0.0f;
      cell |= Spread(static_cast<std::uint32_t>(std::min(at, 1023.0f))) << axis;
    }
    items.push_back({cell, static_cast<const btDbvtProxy*>(l->data)->m_uniqueId, l});
  }
  // The proxies' numbers settle ties, so the same level always gives the same tree.
  std::sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
    return a.cell != b.cell ? a.cell < b.cell : a.id < b.id;
  });
  fixed.m_root = BuildBalanced(items.data(), items.size(), nullptr);
}

void LevelBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  Settle();
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void LevelBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* dispatcher) {
  Settle();
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void LevelBroadphase::rayTest(const btVector3& from, const btVector3& to,
                              btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
  Settle();
  btDbvtBroadphase::rayTest(from, to, callback, aabbMin, aabbMax);
}

void LevelBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
  Settle();
  btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void LevelBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  Settle();
  // A fixed collider taken in one at a time would move to the fixed tree in this
  // step, and that move asks for a clean-up of stale pairs: asked for alike.
  const int next = (m_stageCurrent + 1) % STAGECOUNT;
  if (joinedInStage_[next]) m_needcleanup = true;
  joinedInStage_[next] = false;
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  // Things that came to rest join the fixed tree one at a time and leave it deep;
  // once they have doubled it, it is built balanced again.
  if (m_sets[FIXED_SET].m_leaves > 2 * balancedLeaves_ + kSmallTree) BuildFixed({});
}

void LevelBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  const_cast<LevelBroadphase*>(this)->Settle();
  btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
}

void LevelBroadphase::resetPool(btDispatcher* dispatcher) {
  Settle();
  btDbvtBroadphase::resetPool(dispatcher);
}

void LevelBroadphase::DropAll(btDispatcher* dispatcher) {
  btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
  while (pairs.size() > 0) {
    const btBroadphasePair& last = pairs[pairs.size() - 1];
    m_paircache->removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, dispatcher);
  }
  for (btDbvtProxy*& list : m_stageRoots) {
    while (btDbvtProxy* p = list) {
      ListRemove(p, list);
      btAlignedFree(p);
    }
  }
  waiting_.clear();
  for (bool& joined : joinedInStage_) joined = false;
  // Emptied one proxy at a time, the trees would keep the place their incremental
  // tidying has reached; kept alike.
  for (btDbvt& set : m_sets) {
    const unsigned path = set.m_opath;
    const int lookahead = set.m_lkhd;
    set.clear();
    set.m_leaves = 0;
    set.m_opath = path;
    set.m_lkhd = lookahead;
  }
  balancedLeaves_ = 0;
  m_needcleanup = true;
}

}  // namespace fp::engine::physics
