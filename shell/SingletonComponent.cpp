/*
 * Turns a C++ type into a readable dotted name for the singleton templates' warnings; the short
 * form is cut from the qualified one.
 */
#include "shell/SingletonComponent.h"

namespace Corvane {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    char* dem = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && dem) ? dem : type.name();
    // Free accepts null, so a failed demangle needs no branch; name holds its own copy by now.
    std::free(dem);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string ShortTypeName(const std::type_info& type) {
    std::string qualified = QualifiedTypeName(type);
    auto dot = qualified.rfind('.');
    return dot == std::string::npos ? qualified : qualified.substr(dot + 1);
}

}  // namespace Corvane
