// TEMPORARY until the RSS 2.0 parser lands (delete this file then).
#include "Mdl_Rss_Ex.hpp"
bool rssex::Mdl_Rss_Ex::Fnc_ParseRSS20() { return false; }
