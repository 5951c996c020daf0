// The tool catalogue exactly as clients see it in tools/list: the table's rows, in its order.
#include "mcp/server.h"
#include "mcp/tool_table.h"

namespace velora_crm_lib::mcp {

nlohmann::json tools() {
  nlohmann::json catalogue = nlohmann::json::array();
  for (const tool_row& row : tool_table()) {
    catalogue.push_back(
        {{"name", row.name}, {"description", row.description}, {"inputSchema", input_schema(row.arguments)}});
  }
  return catalogue;
}

}  // namespace velora_crm_lib::mcp
