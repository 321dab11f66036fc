namespace Dunmere {
const char* GameVersion() {
    return "1.0.0";
}
}  // namespace Dunmere
