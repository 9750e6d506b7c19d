// Development only: the main window over a scripted application, for screenshots. The page's
// query picks the theme, language, screen and the state shown. Never part of the product build.
const query = new URLSearchParams(window.location.search);
try {
  window.localStorage.setItem("yut.language", query.get("lang") ?? "en");
  window.localStorage.setItem("yut.theme", query.get("theme") ?? "light");
  window.localStorage.setItem("yut.rail", query.get("rail") ?? "expanded");
} catch {
  // A storage that refuses leaves the defaults.
}
// The language is read when the messages load, so they load only after the choice is stored.
void import("./mount").then(({ mount }) => mount(query));
