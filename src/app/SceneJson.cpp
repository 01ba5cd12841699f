/*
 * Writes a scene as JSON text: the frame and time, then each root object with its children nested
 * inside it. Write walks the roots and WriteObject calls itself for the children, all appending to
 * one string. Strings pass through Quote, and the objects' coordinates through Number, to keep the
 * output valid JSON.
 */
#include "app/SceneJson.h"

#include <fmt/format.h>

#include <cmath>

#include "common/Physics2D.h"
#include "common/Time.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {

// JSON has no spelling for NaN or infinity, so those become null.
std::string Number(float v) { return std::isfinite(v) ? fmt::format("{}", v) : "null"; }

void Indent(std::string& out, int depth) { out.append(std::size_t(depth) * 2, ' '); }

// Inactive objects are written too, with their own flag. The position is in world space but the
// scale is local, so a parent's scale is not included in it.
void WriteObject(const SceneObject& obj, std::string& out, int depth) {
    const Vec3 p = obj.WorldPosition();
    const Vec3& s = obj.LocalScale();
    Indent(out, depth);
    out += fmt::format("{{\"name\": {}, \"tag\": {}, \"layer\": {}, \"active\": {}, ",
                       SceneJson::Quote(obj.name), SceneJson::Quote(obj.tag), obj.layer,
                       obj.ActiveSelf() ? "true" : "false");
    out += fmt::format("\"position\": [{}, {}, {}], \"scale\": [{}, {}, {}], ", Number(p.x), Number(p.y),
                       Number(p.z), Number(s.x), Number(s.y), Number(s.z));
    // The key is left out for an object without a box collider, so a reader must not count on it.
    if (const auto* box = obj.GetComponent<BoxCollider2D>())
        out += fmt::format("\"colliderSize\": [{}, {}], ", Number(box->size.x), Number(box->size.y));
    if (obj.ChildCount() == 0) {
        out += "\"children\": []}";
        return;
    }
    out += "\"children\": [\n";
    for (std::size_t i = 0; i < obj.ChildCount(); ++i) {
        WriteObject(*obj.Child(i), out, depth + 1);
        // JSON allows no comma after the last element.
        out += i + 1 < obj.ChildCount() ? ",\n" : "\n";
    }
    Indent(out, depth);
    out += "]}";
}

}  // namespace

// The result includes the surrounding quotes, so callers add none.
std::string SceneJson::Quote(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                // Other control characters are escaped; bytes from 0x80 up are UTF-8 and pass as they are.
                if (c < 0x20)
                    out += fmt::format("\\u{:04x}", unsigned(c));
                else
                    out += ch;
        }
    }
    out += '"';
    return out;
}

// A scene without roots still gives a complete document with an empty array.
std::string SceneJson::Write(const Scene& scene) {
    std::string out =
        fmt::format("{{\"frame\": {}, \"time\": {}, \"objects\": [\n", Time::frameCount(), Time::time());
    const auto& roots = scene.Roots();
    for (std::size_t i = 0; i < roots.size(); ++i) {
        WriteObject(*roots[i], out, 1);
        out += i + 1 < roots.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

}  // namespace Ostrelle::Tarvix
