import { svgDrawing } from "./logos";

describe("svgDrawing", () => {
  it.each([
    [
      '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M1 1"/></svg>\n',
      { viewBox: "0 0 24 24", markup: '<path d="M1 1"/>' },
    ],
    ['  <svg viewBox="0 0 76 24" fill="none"></svg>', { viewBox: "0 0 76 24", markup: "" }],
  ])("reads %j", (file, drawing) => {
    expect(svgDrawing(file)).toEqual(drawing);
  });

  it.each([
    ['<svg xmlns="http://www.w3.org/2000/svg"><path/></svg>'],
    ['<?xml version="1.0"?><svg viewBox="0 0 1 1"></svg>'],
    ['<svg viewBox="0 0 1 1"><path/>'],
  ])("refuses %j", (file) => {
    expect(() => svgDrawing(file)).toThrow(/viewBox/);
  });
});
