import { readFileSync } from "node:fs";
import { join } from "node:path";
import { appVersion } from "./version";

describe("the application's version", () => {
  it("is the package's, which the shell also reads", () => {
    const manifest = JSON.parse(readFileSync(join(__dirname, "../../package.json"), "utf8")) as {
      version: string;
    };
    expect(appVersion).toBe(manifest.version);
    const cmake = readFileSync(join(__dirname, "../../../CMakeLists.txt"), "utf8");
    expect(cmake).toMatch(/file\(READ \$\{CMAKE_SOURCE_DIR\}\/ui\/package\.json /);
  });
});
