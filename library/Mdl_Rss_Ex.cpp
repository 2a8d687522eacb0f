#include "Mdl_Rss_Ex.hpp"

namespace rssex {

Mdl_Rss_Ex::Mdl_Rss_Ex() : Mdl_Rss_Ex(HostClock::real()) {}

Mdl_Rss_Ex::Mdl_Rss_Ex(HostClock clock) : clock_(std::move(clock)) {}

}  // namespace rssex
