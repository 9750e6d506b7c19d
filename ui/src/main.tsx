import { createRoot } from "react-dom/client";

// The window's start-up; the frame (theme, logger, App) mounts here as it lands.
const root = document.getElementById("root");
if (root) createRoot(root).render(<></>);
