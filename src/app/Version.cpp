namespace Ostrelle::Tarvix {
const char* Version() { return "0.1"; }
}  // namespace Ostrelle::Tarvix
