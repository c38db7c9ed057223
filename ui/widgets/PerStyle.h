// What was worked out for one style object, found again only while that object lives.
// QApplication::setStyle() and QWidget::setStyle() free the style they replace, and the next
// style made may take its address: kept by address alone, what held for the freed style would
// pass for the new one's. A QPointer is cleared when its style is destroyed, so a style made
// later at the same address finds nothing of the freed one's, and its values go at the next
// look-up.
#pragma once

#include <QPointer>
#include <QStyle>
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace kvarilan::ui {

template <class Value>
class PerStyle {
  public:
    // Keeps at most `kept` values; the oldest goes first.
    explicit PerStyle(std::size_t kept) : kept_(kept) {}

    // The value kept for `style` that `matches(value)` accepts; nullptr where none.
    template <class Matches>
    const Value* find(const QStyle& style, Matches matches) {
        std::erase_if(entries_, [](const Entry& entry) { return entry.style.isNull(); });
        const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
            return entry.style.data() == &style && matches(entry.value);
        });
        return found == entries_.end() ? nullptr : &found->value;
    }

    // Keeps `value` for `style`, and returns it as kept.
    const Value& keep(const QStyle& style, Value value) {
        if (entries_.size() == kept_)
            entries_.erase(entries_.begin());
        entries_.push_back({QPointer<const QStyle>(&style), std::move(value)});
        return entries_.back().value;
    }

  private:
    struct Entry {
        QPointer<const QStyle> style;
        Value value;
    };
    std::size_t kept_;
    std::vector<Entry> entries_;
};

}  // namespace kvarilan::ui
