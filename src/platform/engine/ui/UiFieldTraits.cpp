// How the UI's enum fields are written in content files.

#include "engine/scene/EnumField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// The functions below for one enum all take the same table, so reading and writing cannot drift
// apart. A new enumerator needs an entry in its table, or there is no word to read it from or
// write it as.
constexpr EnumName<FillMethod> kFillMethods[] = {{"horizontal", FillMethod::Horizontal},
                                                  {"vertical", FillMethod::Vertical},
                                                  {"radial90", FillMethod::Radial90},
                                                  {"radial180", FillMethod::Radial180},
                                                  {"radial360", FillMethod::Radial360}};
// All origins share one table whatever FillMethod they go with; the pairing plays no part in these
// traits, so "bottomLeft" reads the same beside "horizontal" as beside "radial90".
constexpr EnumName<FillOrigin> kFillOrigins[] = {
    {"start", FillOrigin::Start},       {"left", FillOrigin::Left},
    {"right", FillOrigin::Right},       {"bottom", FillOrigin::Bottom},
    {"top", FillOrigin::Top},           {"bottomLeft", FillOrigin::BottomLeft},
    {"topLeft", FillOrigin::TopLeft},   {"topRight", FillOrigin::TopRight},
    {"bottomRight", FillOrigin::BottomRight}};
// The middle position is "center" on this axis and "middle" on the vertical one, so each word has
// an entry in just one of the two tables.
constexpr EnumName<HorizontalAlignment> kHorizontalAlignments[] = {
    {"left", HorizontalAlignment::Left}, {"center", HorizontalAlignment::Center}, {"right", HorizontalAlignment::Right}};
constexpr EnumName<VerticalAlignment> kVerticalAlignments[] = {
    {"top", VerticalAlignment::Top}, {"middle", VerticalAlignment::Middle}, {"bottom", VerticalAlignment::Bottom}};
}  // namespace

void FieldTraits<FillMethod>::read(FillMethod& out, const Json& v, FieldContext& ctx) {
    readNamedEnum<FillMethod>(out, v, ctx, kFillMethods);
}

// The inverse of read: FillMethod::Radial90 goes out as the word "radial90".
void FieldTraits<FillMethod>::write(FillMethod value, Json& out) {
    out = writeNamedEnum<FillMethod>(value, kFillMethods);
}

// The registry argument goes unused because the description is built from the table alone.
std::string FieldTraits<FillMethod>::typeName(const TypeRegistry&) {
    return enumTypeName<FillMethod>(kFillMethods);
}

// dump() turns the Json value into text, and a Json string keeps its quotation marks there.
std::string FieldTraits<FillMethod>::name(FillMethod value) {
    return writeNamedEnum<FillMethod>(value, kFillMethods).dump();
}

void FieldTraits<FillOrigin>::read(FillOrigin& out, const Json& v, FieldContext& ctx) {
    readNamedEnum<FillOrigin>(out, v, ctx, kFillOrigins);
}

void FieldTraits<FillOrigin>::write(FillOrigin value, Json& out) {
    out = writeNamedEnum<FillOrigin>(value, kFillOrigins);
}

std::string FieldTraits<FillOrigin>::typeName(const TypeRegistry&) {
    return enumTypeName<FillOrigin>(kFillOrigins);
}

// Goes through writeNamedEnum like write does, so the name given here and the word saved come from
// the same entry.
std::string FieldTraits<FillOrigin>::name(FillOrigin value) {
    return writeNamedEnum<FillOrigin>(value, kFillOrigins).dump();
}

// The alignment traits follow the fill traits' pattern, but without a name() function.
void FieldTraits<HorizontalAlignment>::read(HorizontalAlignment& out, const Json& v, FieldContext& ctx) {
    readNamedEnum<HorizontalAlignment>(out, v, ctx, kHorizontalAlignments);
}

void FieldTraits<HorizontalAlignment>::write(HorizontalAlignment value, Json& out) {
    out = writeNamedEnum<HorizontalAlignment>(value, kHorizontalAlignments);
}

std::string FieldTraits<HorizontalAlignment>::typeName(const TypeRegistry&) {
    return enumTypeName<HorizontalAlignment>(kHorizontalAlignments);
}

void FieldTraits<VerticalAlignment>::read(VerticalAlignment& out, const Json& v, FieldContext& ctx) {
    readNamedEnum<VerticalAlignment>(out, v, ctx, kVerticalAlignments);
}

// VerticalAlignment::Middle goes out as "middle", the entry read matches against, so the value
// survives a save and a load.
void FieldTraits<VerticalAlignment>::write(VerticalAlignment value, Json& out) {
    out = writeNamedEnum<VerticalAlignment>(value, kVerticalAlignments);
}

std::string FieldTraits<VerticalAlignment>::typeName(const TypeRegistry&) {
    return enumTypeName<VerticalAlignment>(kVerticalAlignments);
}

}  // namespace engine
