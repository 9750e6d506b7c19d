// End-to-end: both windows paint on the X screen itself (not only in the pages' own captures) with
// either scene graph, and the popover still sits on the tray icon and takes its content's height.
// The virtual X server draws OpenGL with Mesa on the processor, so the choice there is software.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { coloursOnScreen, launch, trayIcon, waitFor, windowRect, xdotool } from "./app.js";

const cases = [
  { name: "chosen for the display", env: {}, renderer: "software", forced: false },
  {
    name: "forced to hardware",
    env: { YUT_RENDERER: "hardware" },
    renderer: "hardware",
    forced: true,
  },
];

for (const { name, env, renderer, forced } of cases) {
  describe(`the windows on screen, scene graph ${name}`, () => {
    let app;
    before(async () => {
      app = await launch({ tray: true, env });
    });
    after(async () => {
      await app?.close();
    });

    test(`the ${renderer} scene graph is the one in use`, () => {
      const records = app.log().filter((record) => record.what === "window.renderer");
      assert.equal(records.length, 1, JSON.stringify(records));
      assert.equal(records[0].detail.renderer, renderer);
      assert.equal(records[0].detail.forced, forced);
      // Asked only when the variable leaves the choice open: Mesa's processor renderer here.
      if (!forced) assert.match(records[0].detail.gl, /llvmpipe|softpipe|swrast|rasterizer/i);
    });

    test("the main window paints its agent list", async () => {
      const main = app.pages.main;
      await waitFor("the agent list", () =>
        main.evaluate(() => document.querySelectorAll(".rail__agents li").length > 0),
      );
      const rect = await windowRect(main);
      // A window that painted nothing is one colour; text and icons bring dozens.
      await waitFor("the main window on screen", async () => coloursOnScreen(app, rect) >= 16);
    });

    test("the popover opens on the icon, takes its content's height and paints", async () => {
      const popover = app.pages.popover;
      const icon = await waitFor("the tray icon", async () => trayIcon(app));
      xdotool(app, "mousemove", "--sync", String(icon.x + 8), String(icon.y + 8), "click", "1");
      await waitFor("the popover's rows", () =>
        popover.evaluate(
          () =>
            document.visibilityState === "visible" &&
            document.querySelectorAll(".popover__list .nav-row").length > 0,
        ),
      );
      // Its height follows its content, and its bottom edge stays on the icon's top edge.
      const placed = await waitFor("the popover sized and placed", async () => {
        const rect = await windowRect(popover);
        const wanted = await popover.evaluate(() => {
          const panel = document.querySelector(".popover");
          const body = document.querySelector(".popover__body");
          const content = document.querySelector(".popover__content");
          const height =
            panel.getBoundingClientRect().height -
            body.clientHeight +
            content.getBoundingClientRect().height;
          return Math.min(560, Math.max(120, Math.ceil(height)));
        });
        const settled =
          Math.abs(rect.y + rect.height - icon.y) <= 1 && Math.abs(rect.height - wanted) <= 1;
        return settled ? rect : undefined;
      });
      assert.ok(placed.x <= icon.x && placed.x + placed.width >= icon.x, JSON.stringify(placed));
      await waitFor("the popover on screen", async () => coloursOnScreen(app, placed) >= 16);
    });
  });
}
