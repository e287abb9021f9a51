/*
 * Fills a knife record from a TSV row in two ways and prints it as text. Bindings describes the
 * columns of the knife table to the generic parser, while ParseLevel reads the same KNIFE_ columns
 * by hand from a level row. A change to one of those columns therefore concerns both.
 */
#include "content/BladeDef.h"

#include "content/DebugText.h"

const TSVParser::BindingTable<BladeDef>& BladeDef::Bindings() {
    using P = TSVParser;
    // Built once, on the first call; later calls return the same table.
    static const P::BindingTable<BladeDef> table{
        "BladeDef",
        P::Filter{"ENABLED"},
        {
            P::Bind("Id", &BladeDef::Id, {"ID"}),
            P::Bind("SortId", &BladeDef::SortId, {"SORT_ID"}),
            P::Bind("Model", &BladeDef::Model, {"KNIFE_MODEL", P::REQUIRED}),
            P::Bind("Price", &BladeDef::Price, {"PRICE"}),
            P::Bind("Offset", &BladeDef::Offset, {"KNIFE_OFFSET"}),
            P::Bind("hapticSharpness", &BladeDef::hapticSharpness, {"KNIFE_SHARPNESS"}),
            P::Bind("hapticIntensity", &BladeDef::hapticIntensity, {"KNIFE_INTENSITY"}),
            P::Bind("SpeedMax", &BladeDef::SpeedMax, {"KNIFE_SPEED"}),
            P::Bind("Range", &BladeDef::Range, {"KNIFE_RANGE"}),
            P::Bind("Rotate", &BladeDef::Rotate, {"KNIFE_ROTATE"}),
            P::Bind("Icon", &BladeDef::Icon, {"KNIFE_MODEL", P::OPTIONAL, "blades/{0}"}),
        }};
    return table;
}

BladeDef BladeDef::ParseLevel(const TSVParser::Line& line) {
    BladeDef def;
    def.Model = line.Get("KNIFE_MODEL", std::string());
    // Same rule as the Icon binding: the model KnifeChef gives blades/KnifeChef.
    def.Icon = "blades/" + def.Model;
    // A level's knife is not a row of the knife table, so it takes -1 for both ids and a price of
    // 0.
    def.Id = -1;
    def.SortId = -1;
    def.Price = 0;
    // The fallbacks from here on equal the fields' initial values in the class; keep the two in
    // step.
    def.Offset = line.Get("KNIFE_OFFSET", glm::vec3(0.0f, 0.0f, 0.0f));
    def.hapticSharpness = line.Get("KNIFE_SHARPNESS", 0.5f);
    def.hapticIntensity = line.Get("KNIFE_INTENSITY", 1.0f);
    def.SpeedMax = line.Get("KNIFE_SPEED", 1.0f);
    def.Range = line.Get("KNIFE_RANGE", glm::vec3(0.0f, 0.0f, 0.1f));
    def.Rotate = line.Get("KNIFE_ROTATE", 0.0f);
    return def;
}

std::string BladeDef::ToString() const {
    const std::string offset = DebugText::Vector(Offset);
    return "[BladeDef id:" + std::to_string(Id) + " Model:" + Model + " Offset:" + offset +
           " SortId:" + std::to_string(SortId) + " Price:" + std::to_string(Price) + " Offset:" + offset +
           " Sharpness:" + DebugText::Number(hapticSharpness) + " Intensity:" + DebugText::Number(hapticIntensity) +
           " Speed:" + DebugText::Number(SpeedMax) + " Range:" + DebugText::Vector(Range) +
           " Rotate:" + DebugText::Number(Rotate) + "]";
}
