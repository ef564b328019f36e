/*
 * Imitates the native side of a Java virtual machine with a map of registered methods and a list
 * of live local references. Registration parses the signature once and stores the argument types.
 * A lookup returns the stored method's address as its id together with a new class reference, and
 * the call uses the stored types to read its variable arguments into JavaValues for the body. Each
 * reference stays in the shared environment's list until the caller deletes it.
 */
#include "runtime/java/JavaBridge.h"

#include <algorithm>
#include <cstdarg>
#include <map>
#include <tuple>

#include "base/Log.h"

namespace rt {

struct JavaRefData {
  bool isClass = false;
  std::string value;  // the class path, or the string's UTF-8
};

struct JavaMethod {
  std::string classPath, name, signature;
  std::vector<std::string> arguments;
  JavaBridge::StaticMethod body;
};

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

// Methods are held by pointer, so the addresses given out as method ids do not depend on where the
// map keeps its entries. clearRegistry() destroys the methods and so ends the life of those ids.
std::map<Key, std::unique_ptr<JavaMethod>>& registry() {
  static std::map<Key, std::unique_ptr<JavaMethod>> methods;
  return methods;
}

// Classes have no entries of their own: one is known as long as some method is registered under
// its path.
bool knownClass(const std::string& classPath) {
  for (const auto& [key, method] : registry()) {
    if (std::get<0>(key) == classPath) return true;
  }
  return false;
}

// One field type at `at`; advances past it. Arrays of any depth, objects up to their ';'.
bool parseType(const std::string& s, size_t& at, bool allowVoid, std::string& type) {
  // Remembered so that the array brackets become part of the type: "[[I" comes back whole, with
  // the position just past the I.
  size_t start = at;
  while (at < s.size() && s[at] == '[') ++at;
  if (at >= s.size()) return false;
  char c = s[at];
  if (c == 'L') {
    size_t end = s.find(';', at);
    // Refuses an object type with no closing semicolon, and the empty name in "L;".
    if (end == std::string::npos || end == at + 1) return false;
    at = end + 1;
  } else if (std::string("ZBCSIJFD").find(c) != std::string::npos) {
    // Primitive types take one letter, so "IJ" is read as two types over two calls.
    ++at;
  } else if (c == 'V' && allowVoid && at == start) {
    ++at;
  } else {
    return false;
  }
  type = s.substr(start, at - start);
  return true;
}

bool validClassPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  return std::all_of(path.begin(), path.end(), [](char c) {
    return c == '/' || c == '_' || c == '$' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9');
  });
}

}  // namespace

// --- JavaEnv -------------------------------------------------------------------------------------

JavaRef JavaEnv::makeRef(bool isClass, std::string value) {
  auto ref = std::make_unique<JavaRefData>();
  ref->isClass = isClass;
  ref->value = std::move(value);
  locals_.push_back(std::move(ref));
  return locals_.back().get();
}

// Searches for the address without reading through it, so a reference that has already been
// deleted can still be tested.
bool JavaEnv::isLive(JavaRef ref) const {
  return ref && std::any_of(locals_.begin(), locals_.end(),
                            [&](const auto& local) { return local.get() == ref; });
}

JavaString JavaEnv::newStringUTF(const char* utf8) {
  if (!utf8) return nullptr;
  return makeRef(false, utf8);
}

std::string JavaEnv::getStringUTF(JavaString string) const {
  if (!isLive(string) || string->isClass) return std::string();
  return string->value;
}

void JavaEnv::deleteLocalRef(JavaRef ref) {
  if (!ref) return;
  auto it = std::find_if(locals_.begin(), locals_.end(),
                         [&](const auto& local) { return local.get() == ref; });
  if (it == locals_.end()) {
    LogLine("Java bridge: deleting a reference that is not a live local reference");
    return;
  }
  locals_.erase(it);
}

void JavaEnv::callStaticVoidMethod(JavaClass cls, JavaMethodId method, ...) {
  // The liveness test must come before the reads of isClass and value, which would otherwise touch
  // freed memory for a deleted reference. The path comparison then stops a method being called
  // through another class.
  if (!method || !isLive(cls) || !cls->isClass || cls->value != method->classPath) {
    LogLine("Java bridge: a call through a stale or mismatched class reference is dropped");
    return;
  }
  std::vector<JavaValue> values;
  va_list list;
  va_start(list, method);
  // The stored types alone decide how the variable arguments are read, so the caller must pass
  // exactly what the signature lists. For "(Ljava/lang/String;I)V" the loop takes a reference,
  // then an int.
  for (const std::string& type : method->arguments) {
    JavaValue v;
    switch (type[0]) {
      case 'Z':
        v.kind = JavaValue::Kind::Boolean;
        v.integer = va_arg(list, int) != 0;
        break;
      case 'B':
      // C++ promotes char and short to int in a variable argument list, and float to double, so
      // the small types share one read.
      case 'C':
      case 'S':
      case 'I':
        v.kind = JavaValue::Kind::Int;
        v.integer = va_arg(list, int);
        break;
      case 'J':
        v.kind = JavaValue::Kind::Long;
        v.integer = va_arg(list, long long);
        break;
      case 'F':
      case 'D':
        v.kind = JavaValue::Kind::Double;
        v.real = va_arg(list, double);
        break;
      default: {
        // Taken from the list even when it turns out unusable, so that the arguments after it stay
        // in step. Null references, dead ones, arrays and objects other than strings reach the
        // body as kind Null.
        JavaRef ref = va_arg(list, JavaRef);
        if (ref && type == "Ljava/lang/String;" && isLive(ref) && !ref->isClass) {
          v.kind = JavaValue::Kind::Text;
          v.text = ref->value;
        }
        break;
      }
    }
    values.push_back(std::move(v));
  }
  va_end(list);
  if (method->body) method->body(values);
}

// --- JavaBridge ----------------------------------------------------------------------------------

JavaEnv* JavaBridge::getEnv() {
  static JavaEnv env;
  return &env;
}

bool JavaBridge::parseSignature(const std::string& signature, std::vector<std::string>* arguments,
                                std::string* returnType) {
  // The shortest valid signature is "()V", three characters.
  if (signature.size() < 3 || signature[0] != '(') return false;
  std::vector<std::string> found;
  size_t at = 1;
  while (at < signature.size() && signature[at] != ')') {
    std::string type;
    if (!parseType(signature, at, false, type)) return false;
    found.push_back(type);
  }
  if (at >= signature.size()) return false;
  ++at;
  std::string result;
  // Requires the return type to finish the text exactly, so "()VI" fails. The outputs are written
  // only after this, and a failed parse leaves them untouched.
  if (!parseType(signature, at, true, result) || at != signature.size()) return false;
  if (arguments) *arguments = std::move(found);
  if (returnType) *returnType = result;
  return true;
}

bool JavaBridge::registerStaticMethod(const std::string& classPath, const std::string& name,
                                      const std::string& signature, StaticMethod method) {
  std::vector<std::string> arguments;
  std::string result;
  if (!validClassPath(classPath) || name.empty() ||
      !parseSignature(signature, &arguments, &result) || result != "V") {
    LogLine("Java bridge: cannot register %s.%s%s", classPath.c_str(), name.c_str(),
            signature.c_str());
    return false;
  }
  // Finds the existing entry or inserts an empty one, which is filled below. Overloads with
  // different signatures get separate entries.
  auto& slot = registry()[Key(classPath, name, signature)];
  if (slot) {
    // Method ids handed out before stay valid: only the body changes.
    slot->body = std::move(method);
    return true;
  }
  auto entry = std::make_unique<JavaMethod>();
  entry->classPath = classPath;
  entry->name = name;
  entry->signature = signature;
  entry->arguments = std::move(arguments);
  entry->body = std::move(method);
  slot = std::move(entry);
  return true;
}

void JavaBridge::clearRegistry() { registry().clear(); }

bool JavaBridge::getStaticMethodInfo(JavaMethodInfo& info, const char* classPath,
                                     const char* methodName, const char* signature) {
  // Clears whatever the caller passed in, so after a failed lookup all three members are null.
  info = JavaMethodInfo();
  if (!classPath || !methodName || !signature) return false;
  if (!knownClass(classPath)) {
    LogLine("Java bridge: class %s not found", classPath);
    return false;
  }
  auto it = registry().find(Key(classPath, methodName, signature));
  if (it == registry().end()) {
    LogLine("Java bridge: static method %s.%s%s not found", classPath, methodName, signature);
    return false;
  }
  info.env = getEnv();
  // Made only once both lookups have succeeded, so a failure leaves the caller no reference to
  // delete.
  info.classID = info.env->makeRef(true, classPath);
  info.methodID = it->second.get();
  return true;
}

}  // namespace rt
