namespace Engine {
const char* EngineVersion() { return "1.0.0"; }
}  // namespace Engine
