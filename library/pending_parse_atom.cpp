// TEMPORARY until the Atom parser lands (delete this file then).
#include "Mdl_Rss_Ex.hpp"
bool rssex::Mdl_Rss_Ex::Fnc_ParseAtom() { return false; }
