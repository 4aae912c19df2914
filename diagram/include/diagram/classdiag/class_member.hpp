#pragma once

// Member records of a class: a structured field or method, a member line kept
// as written, or a divider line.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace structure {

enum class MemberVisibility : std::uint8_t { Public = 0, Private = 1, Protected = 2, Package = 3, None = 4 };

enum class TypePosition : std::uint8_t { None = 0, Before = 1, After = 2, Both = 3 };

enum class ClassifierKind : std::uint8_t { None = 0, Field = 1, Method = 2 };

// Information-engineering marks of an entity attribute.
struct IeAnnotation {
    bool mandatory = false;
    std::string stereotype;

    friend bool operator==(const IeAnnotation&, const IeAnnotation&) = default;
};

struct ClassMemberStructured {
    MemberVisibility visibility = MemberVisibility::None;
    std::string type;
    std::string leading_type;
    std::string name;
    std::string params;
    bool is_method = false;
    TypePosition type_position = TypePosition::None;
    bool parameter_list = true;
    std::string trailing_text;
    bool is_static = false;
    bool is_abstract = false;
    ClassifierKind classifier_kind = ClassifierKind::None;
    IeAnnotation ie;
    std::string id;

    // A type written after the name; a type already written before it moves
    // to `leading_type`.
    void set_type_after(std::string text) {
        if (type_position == TypePosition::Before) {
            leading_type = std::move(type);
            type_position = TypePosition::Both;
        } else {
            type_position = TypePosition::After;
        }
        type = std::move(text);
    }

    friend bool operator==(const ClassMemberStructured&, const ClassMemberStructured&) = default;
};

struct ClassMemberRaw {
    std::string text;
    bool is_method = false;
    IeAnnotation ie;
    std::string id;

    friend bool operator==(const ClassMemberRaw&, const ClassMemberRaw&) = default;
};

struct ClassMemberDivider {
    std::string text;
    std::string id;

    friend bool operator==(const ClassMemberDivider&, const ClassMemberDivider&) = default;
};

using ClassMember = std::variant<ClassMemberStructured, ClassMemberRaw, ClassMemberDivider>;

// The entry holds its divider alternative.
inline bool is_divider(const ClassMember& member) noexcept { return member.index() == 2; }

// The method flag of a structured or raw entry; false for a divider and for
// an entry left without a value.
inline bool is_method(const ClassMember& member) noexcept {
    if (const auto* s = std::get_if<ClassMemberStructured>(&member)) return s->is_method;
    if (const auto* r = std::get_if<ClassMemberRaw>(&member)) return r->is_method;
    return false;
}

// The mark of a visibility: "+", "-", "#" or "~"; empty for None.
constexpr std::string_view visibility_char(MemberVisibility visibility) noexcept {
    switch (visibility) {
    case MemberVisibility::Public: return "+";
    case MemberVisibility::Private: return "-";
    case MemberVisibility::Protected: return "#";
    case MemberVisibility::Package: return "~";
    default: return {};
    }
}

// "+" Public, "-" Private, "#" Protected, "~" Package; anything else None.
constexpr MemberVisibility visibility_of_char(char mark) noexcept {
    switch (mark) {
    case '+': return MemberVisibility::Public;
    case '-': return MemberVisibility::Private;
    case '#': return MemberVisibility::Protected;
    case '~': return MemberVisibility::Package;
    default: return MemberVisibility::None;
    }
}

}  // namespace structure
