// The page's start in either window.
import "./styles/index.css";
import { bootPage } from "./main/start";

bootPage();
