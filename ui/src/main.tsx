// The page's start in either window.
import "./styles/index.css";
import { startPage } from "./main/start";
import { bridge } from "./platform/bridge";

startPage(bridge);
