#pragma once

// How an editor sheet was closed; dismissing it gives no action at all.
enum class SheetAction { save, remove };
