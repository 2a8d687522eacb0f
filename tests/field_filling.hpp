// Fills every text of a record, found through its field table, with a value of its own, and every
// array with one entry in use, so that a test can tell where each field's value went.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "core/fields.hpp"

namespace rssex::testing_support {

class EveryFieldFilled {
public:
    // The values placed, in the order placed; each is "<f" and a number ">", so none holds another.
    const std::vector<std::u16string>& values() const { return values_; }
    // Where each value sits in the filled record (null for an entry of a list of texts, or a kept element).
    const std::vector<const RecordText*>& places() const { return places_; }

    template <typename Record>
    requires HasFieldTable<Record>
    void fill(Record& record) {
        forEachField(record, [&](const auto& field, auto& value) {
            using Member = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::remove_cvref_t<decltype(field)>::kind == FieldKind::Records) {
                value.resize(1);
                record.*field.count = 1;
                fill(value[0]);
            } else if constexpr (std::is_same_v<Member, TextList>) {
                value = TextList{place(nullptr)};
                if (field.count) record.*field.count = 1;
            } else if constexpr (std::is_same_v<Member, Typ_KeptElements>) {
                value.elements = {place(nullptr)};
            } else if constexpr (std::is_same_v<Member, bool>) {
                value = true;
            } else if constexpr (std::remove_cvref_t<decltype(field)>::kind != FieldKind::Count) {
                fill(value);
            }
        });
    }

    template <typename Text>
    requires isTextParts<Text>
    void fill(Text& text) {
        for (RecordText* part : textParts(text)) fill(*part);
    }

    void fill(RecordText& text) { text = place(&text); }

    template <std::size_t N>
    void fill(std::array<bool, N>& flags) {
        flags.fill(true);
    }

private:
    // The next value, noted with where it goes (null: no text of the record holds it as it is).
    std::u16string place(const RecordText* text) {
        const std::string number = std::to_string(values_.size());
        std::u16string value = u"<f" + std::u16string(number.begin(), number.end()) + u">";
        values_.push_back(value);
        places_.push_back(text);
        return value;
    }

    std::vector<std::u16string> values_;
    std::vector<const RecordText*> places_;
};

}  // namespace rssex::testing_support
