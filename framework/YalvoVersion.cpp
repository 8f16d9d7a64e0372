// The framework's exported version number and string, read by hosts that inspect a plug-in.
extern "C" {
extern const double YalvoVersionNumber;
extern const unsigned char YalvoVersionString[];
const double YalvoVersionNumber = 5.0;
const unsigned char YalvoVersionString[] = "@(#)PROGRAM:Yalvo  PROJECT:Yalvo-5.0.0\n";
}
