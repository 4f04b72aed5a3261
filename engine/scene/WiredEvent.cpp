/*
 * Carries authored event calls from JSON to method invocation and back. ParseCalls checks a list
 * against the registered methods and yields calls that name their targets by slot; ApplyCalls
 * turns slots into live references and parsed arguments into real values; InvokeCalls runs them.
 * WriteCalls and CopyCalls work from the live form. Argument types are compared only in
 * ParseCalls, while InvokeCalls checks just the count, so calls stored by other means must already
 * fit.
 */
#include "engine/scene/WiredEvent.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneInternal.h"

namespace engine {
namespace {

// Object methods that wired calls may name, as on a registered type.
struct ObjectTarget {
    ENGINE_REFLECT(ObjectTarget);
    // Set by InvokeCalls for each call on an object, which passes this wrapper as self so that
    // objects go through the same MethodInfo path as components.
    Object object;
    void SetActive(bool active) { object.SetActive(active); }
    void SetName(const std::string& name) { object.SetName(name); }
};

}  // namespace

// Only methods listed here can be wired on an object; another one needs a forwarding member in
// ObjectTarget and a line here.
ENGINE_REGISTER(ObjectTarget, "Engine.Object") {
    t.Method("SetActive", &ObjectTarget::SetActive);
    t.Method("SetName", &ObjectTarget::SetName);
}

namespace {

const TypeInfo& ObjectMethods() {
    // Looked up once and dereferenced unchecked, so the first call must come after the static
    // registration above has run.
    static const TypeInfo* type = TypeRegistry::Of<ObjectTarget>();
    return *type;
}

std::string TypeList(const std::type_info* const* types, size_t count) {
    std::string out = "(";
    for (size_t i = 0; i < count; ++i) out += (i ? ", " : "") + codec::TypeName(*types[i]);
    return out + ")";
}

std::string ParamList(const MethodInfo& m) {
    std::string out = "(";
    for (size_t i = 0; i < m.params.size(); ++i) out += (i ? ", " : "") + codec::TypeName(*m.params[i].type);
    return out + ")";
}

}  // namespace

void WiredCalls::InvokeCalls(const void* const* args, size_t count) const {
    // A snapshot, so a called method may change this event's calls.
    auto calls = calls_;
    for (const auto& call : calls) {
        if (!call.method) continue;
        const MethodInfo& m = *call.method->info;
        void* self = nullptr;
        ObjectTarget objectTarget;
        std::string owner;
        // ApplyCalls leaves the object empty in a component call, so a dead component falls
        // through to the skip below.
        if (Component* c = call.component.Get()) {
            const TypeInfo* type = TypeRegistry::Of(*c);
            if (!type) continue;
            // Gives the address as the registered type, which is where the method's upcast chain
            // starts.
            self = type->fromComponent(c);
            owner = type->name;
        } else if (call.object) {
            objectTarget.object = call.object;
            self = &objectTarget;
            owner = "Object";
        } else {
            continue;  // the target is gone
        }
        self = call.method->Adjust(self);
        const void* single[1] = {nullptr};
        const void* const* pass = nullptr;
        // An authored argument wins over the event's own, even when those would fit. A method
        // without parameters gets a null list whatever the event passes.
        if (!m.params.empty()) {
            if (call.hasArgument) {
                // Points into the snapshot, which keeps the value alive until invoke returns even
                // if the method changes calls_.
                single[0] = m.params[0].get(call.argument);
                pass = single;
            } else if (m.params.size() == count) {
                pass = args;
            } else {
                Log::Error("Wired call " + owner + "." + m.name + " needs " + std::to_string(m.params.size()) +
                           " arguments; the event passes " + std::to_string(count));
                continue;
            }
        }
        // Caught per call, so the later calls and the event's listeners still run.
        try {
            m.invoke(self, pass);
        } catch (const std::exception& e) {
            Log::Exception(owner + "." + m.name + ": " + e.what());
        } catch (...) {
            Log::Exception(owner + "." + m.name + ": unknown failure");
        }
    }
}

namespace codec {

std::optional<std::vector<ParsedCall>> ParseCalls(const json& value, const std::type_info* const* argTypes,
                                                  size_t argCount, ParseContext& context) {
    std::vector<ParsedCall> out;
    if (value.is_null()) return out;
    if (!value.is_array()) {
        context.Fail(std::string("expected a list of calls {target, method, arg}, got ") + Json::KindName(value));
        return std::nullopt;
    }
    // One bad call rejects the whole list, but the loop goes on so that the others are checked and
    // reported in the same pass.
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        ParseContext::Scope scope(context, i);
        const auto& call = value[i];
        if (!call.is_object()) {
            context.Fail(std::string("expected a call {target, method, arg}, got ") + Json::KindName(call));
            ok = false;
            continue;
        }
        for (auto& [key, member] : call.items()) {
            if (key != "target" && key != "method" && key != "arg" && !detail::IsComment(key)) {
                // Reported in both modes, but it rejects the list only when loading is strict.
                context.Unknown("unknown member '" + key + "' of a call (target, method, arg)");
                if (context.Strict()) ok = false;
            }
        }
        if (!call.contains("target") || !call.contains("method")) {
            context.Fail("a call needs a target and a method");
            ok = false;
            continue;
        }
        ParsedCall parsed;
        std::optional<ParseContext::Target> target;
        {
            ParseContext::Scope inner(context, "target");
            target = context.EventTarget(call["target"]);
        }
        if (!target) {
            ok = false;
            continue;
        }
        ParseContext::Scope inner(context, "method");
        auto name = ReadString(call["method"], context);
        if (!name) {
            ok = false;
            continue;
        }
        // A slot of 0 or more marks a component target, whose own type is searched; otherwise the
        // object methods are. ApplyCalls later tells the two apart by the same test.
        const TypeInfo& type = target->componentSlot >= 0 ? *target->type : ObjectMethods();
        parsed.objectSlot = target->componentSlot >= 0 ? -1 : target->objectSlot;
        parsed.componentSlot = target->componentSlot;
        parsed.method = type.FindMethod(*name);
        if (!parsed.method) {
            context.Fail((target->componentSlot >= 0 ? type.name : std::string("Object")) + " has no method '" + *name +
                         "' registered");
            ok = false;
            continue;
        }
        const MethodInfo& m = *parsed.method->info;
        if (call.contains("arg")) {
            if (m.params.size() != 1) {
                context.Fail("'" + *name + "' takes " + ParamList(m) + "; an authored argument needs exactly one parameter");
                ok = false;
                continue;
            }
            ParseContext::Scope argScope(context, "arg");
            auto arg = m.params[0].parse(call["arg"], context);
            if (!arg) {
                ok = false;
                continue;
            }
            // Still the parsed form; ApplyCalls converts it once live objects can be looked up.
            parsed.hasArgument = true;
            parsed.argument = std::move(*arg);
        } else if (!m.params.empty()) {
            // Types must be identical, with no conversion: an event passing an int does not fit a
            // float parameter. When the counts differ, match is false before the loop, so neither
            // list is read past its end. Methods without parameters fit any event.
            bool match = m.params.size() == argCount;
            for (size_t p = 0; match && p < argCount; ++p) match = *m.params[p].type == *argTypes[p];
            if (!match) {
                context.Fail("'" + *name + "' takes " + ParamList(m) + " but the event passes " +
                             TypeList(argTypes, argCount) + "; give it an \"arg\"");
                ok = false;
                continue;
            }
        }
        out.push_back(std::move(parsed));
    }
    if (!ok) return std::nullopt;
    return out;
}

void ApplyCalls(const std::vector<ParsedCall>& parsed, WiredCalls& out, ApplyContext& context) {
    auto& calls = out.MutableCalls();
    calls.clear();
    calls.reserve(parsed.size());
    for (const auto& p : parsed) {
        WiredCall c;
        if (p.componentSlot >= 0) c.component = Ref<Component>(context.ComponentAt(p.componentSlot));
        else c.object = Object(context.ObjectAt(p.objectSlot));
        c.method = p.method;
        c.hasArgument = p.hasArgument;
        if (p.hasArgument) c.argument = p.method->info->params[0].apply(p.argument, context);
        calls.push_back(std::move(c));
    }
}

json WriteCalls(const WiredCalls& calls, WriteContext& context) {
    auto out = json::array();
    for (const auto& c : calls.Calls()) {
        if (!c.method) continue;
        json call;
        // A call whose target is gone is still written, with a null target.
        call["target"] = c.component ? context.ComponentRef(c.component.Id())
                                     : (c.object ? context.ObjectRef(c.object.Id()) : json());
        call["method"] = c.method->info->name;
        if (c.hasArgument) call["arg"] = c.method->info->params[0].write(c.argument, context);
        out.push_back(std::move(call));
    }
    return out;
}

void CopyCalls(const WiredCalls& from, WiredCalls& to, CopyContext& context) {
    // Built aside and moved in at the end, so from and to may be the same event.
    std::vector<WiredCall> copy;
    for (const auto& c : from.Calls()) {
        WiredCall n = c;
        if (c.component) {
            // A component that the context does not map keeps the original reference; for an
            // object, MapObject's answer is taken as it is.
            if (Component* mapped = context.MapComponent(c.component.Id())) n.component = Ref<Component>(mapped);
        } else {
            n.object = Object(context.MapObject(c.object.Id()));
        }
        // The argument goes through the parameter's own copy function, which gets the context and
        // so can map references inside it.
        if (c.hasArgument && c.method) n.argument = c.method->info->params[0].copy(c.argument, context);
        copy.push_back(std::move(n));
    }
    to.MutableCalls() = std::move(copy);
}

}  // namespace codec
}  // namespace engine
