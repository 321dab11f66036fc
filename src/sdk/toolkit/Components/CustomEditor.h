#pragma once
// CustomEditor: marks a type that has its own editor-side inspector. A marker with no behaviour in
// the running program, kept so that the types it marks read as they were written.
namespace Vorlin::Tools::Runtime {

struct CustomEditor {};

}  // namespace Vorlin::Tools::Runtime
