#include "platform/layer_plan.h"

#include <algorithm>

namespace platform {

PixelBox PixelBox::Clipped(const PixelBox& to) const {
  return {std::max(x0, to.x0), std::max(y0, to.y0), std::min(x1, to.x1), std::min(y1, to.y1)};
}

PixelBox PixelBox::Union(const PixelBox& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

bool PixelBox::Overlaps(const PixelBox& o) const {
  return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
}

int64_t LayerPlan::Area(const std::vector<PixelBox>& boxes) {
  int64_t a = 0;
  for (const PixelBox& b : boxes) a += b.area();
  return a;
}

std::vector<PixelBox> LayerPlan::Merge(std::vector<PixelBox> boxes, const PixelBox& view) const {
  std::vector<PixelBox> out;
  for (const PixelBox& b : boxes) {
    const PixelBox c = b.Grown(kMargin).Clipped(view);
    if (!c.empty()) out.push_back(c);
  }
  // Boxes near each other become one, until every two stand apart: the edge smoothing of a
  // box reads the pixels just outside it, and those must be ones no box draws anew.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < out.size() && !merged; ++i)
      for (size_t j = i + 1; j < out.size(); ++j)
        if (out[i].Grown(kMargin).Overlaps(out[j])) {
          out[i] = out[i].Union(out[j]);
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
  // Each box costs a few state changes and copies; past a handful one box does better.
  if (out.size() > 24) {
    PixelBox all;
    for (const PixelBox& b : out) all = all.Union(b);
    out = {all};
  }
  return out;
}

void LayerPlan::Forget() {
  valid_ = false;
  settingSteady_ = 0;
  drawn_.clear();
  drawnOver_.clear();
}

LayerPlan::Frame LayerPlan::Next(const std::vector<Piece>& pieces, uint64_t setting,
                                 const PixelBox& view) {
  ++frame_;
  Frame f;
  // What the target shows now: the kept picture with these boxes drawn over it.
  std::vector<PixelBox> lastDrawn = std::move(drawn_);
  drawn_.clear();
  lastDrawn.insert(lastDrawn.end(), drawnOver_.begin(), drawnOver_.end());
  drawnOver_.clear();

  if (setting != setting_) {
    setting_ = setting;
    settingSteady_ = 0;
    valid_ = false;
  } else {
    ++settingSteady_;
  }
  bool duplicate = false;
  for (const Piece& p : pieces) {
    Track& t = tracks_[p.key];
    if (t.seen == frame_) duplicate = true;
    t.steady = t.present && t.look == p.look ? t.steady + 1 : 0;
    t.look = p.look;
    t.present = true;
    t.seen = frame_;
  }
  bool goneKept = false;
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    Track& t = it->second;
    if (t.seen != frame_) {
      t.steady = t.present ? 0 : t.steady + 1;
      t.present = false;
      goneKept = goneKept || t.kept;
      if (!t.kept) {
        it = tracks_.erase(it);
        continue;
      }
    }
    ++it;
  }

  auto full = [&] {
    f = Frame{};
    f.full = true;
    drawn_ = {view};
    return f;
  };
  if (duplicate) {
    valid_ = false;
    return full();
  }

  // A new kept layer: the pieces that looked the same in the last frame; the others are
  // drawn over it, and it only pays when they cover less than half the view.
  auto bake = [&] {
    std::vector<uint8_t> kept(pieces.size());
    std::vector<PixelBox> moving;
    for (size_t i = 0; i < pieces.size(); ++i) {
      kept[i] = tracks_[pieces[i].key].steady >= 1;
      if (!kept[i]) moving.push_back(pieces[i].box);
    }
    std::vector<PixelBox> redraw = Merge(std::move(moving), view);
    if (Area(redraw) * 2 > view.area()) return false;
    for (size_t i = 0; i < pieces.size(); ++i) {
      Track& t = tracks_[pieces[i].key];
      t.kept = kept[i] != 0;
      t.keptLook = t.look;
      t.keptBox = pieces[i].box;
      t.keptOrder = static_cast<uint32_t>(i);
    }
    for (auto it = tracks_.begin(); it != tracks_.end();)
      it = it->second.present ? std::next(it) : tracks_.erase(it);
    valid_ = true;
    f.bake = true;
    f.kept = std::move(kept);
    f.redraw = redraw;
    drawn_ = std::move(redraw);
    return true;
  };

  if (!valid_) {
    // Right after the setting changed nothing is known to stand still.
    if (settingSteady_ == 0 || !bake()) return full();
    return f;
  }

  std::vector<PixelBox> dirty;
  bool settled = goneKept;
  bool reordered = false;
  bool anyKept = false;
  uint32_t lastOrder = 0;
  for (const Piece& p : pieces) {
    const Track& t = tracks_[p.key];
    if (t.kept && t.keptLook == t.look) {
      // Kept pieces drawn in another order would not make the kept picture.
      if (anyKept && t.keptOrder < lastOrder) reordered = true;
      anyKept = true;
      lastOrder = t.keptOrder;
      continue;
    }
    dirty.push_back(p.box);
    if (t.kept) dirty.push_back(t.keptBox);
    if (t.steady >= kSettleFrames) settled = true;
  }
  for (const auto& [key, t] : tracks_)
    if (!t.present && t.kept) dirty.push_back(t.keptBox);

  if (reordered || settled) {
    if (bake()) return f;
    if (reordered) valid_ = false;
    return full();
  }
  std::vector<PixelBox> redraw = Merge(std::move(dirty), view);
  if (Area(redraw) * 2 > view.area()) return full();
  f.restore = Merge(std::move(lastDrawn), view);
  f.redraw = redraw;
  drawn_ = std::move(redraw);
  return f;
}

}  // namespace platform
