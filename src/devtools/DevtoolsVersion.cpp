/*
 * Gives the devtools' version as a literal that needs no freeing.
 */
namespace Vorlin::DevTools {
const char* DevtoolsVersion() {
    return "1.0.0";
}
}  // namespace Vorlin::DevTools
