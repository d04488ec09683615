#pragma once

#include <boost/json/parse_options.hpp>
#include <boost/json/storage_ptr.hpp>
#include <boost/json/value.hpp>

#include <string_view>

namespace tarvik::model::detail {

// Parses a whole document as boost::json::parse does, but reads every number that is not an integer
// correctly rounded, as the fast parser of the tape does: Boost.JSON's own conversion may be off by
// an ulp or two ("4503599627370495.5", "179234e041"), and the two readers of a document must give
// the same value. A number past the double range keeps Boost.JSON's reading (infinity, or zero).
boost::json::value parsePrecisely(std::string_view bytes, boost::system::error_code& ec,
                                  const boost::json::storage_ptr& storage,
                                  const boost::json::parse_options& options);

} // namespace tarvik::model::detail
