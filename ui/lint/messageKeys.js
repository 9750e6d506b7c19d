// `messageKey` throws for a key the tables lack, which is right for keys the front end builds from
// its own constants and wrong for keys built from what the companion program reports: one value
// a newer or older program adds would throw while a view renders. Reported values reach a key as
// a record's field or through a function, so `messageKey` takes only literal text filled in with
// plain names and numbers (`${prefix}.${index + 1}.title`); `reportedKey` is the way for the rest.

function plainPart(node) {
  if (node.type === "Identifier" || node.type === "Literal") return true;
  return node.type === "BinaryExpression" && plainPart(node.left) && plainPart(node.right);
}

function ownParts(node) {
  if (node.type === "Literal") return typeof node.value === "string";
  return node.type === "TemplateLiteral" && node.expressions.every(plainPart);
}

function calls(node, name) {
  const callee = node.callee;
  if (callee.type === "Identifier") return callee.name === name;
  return (
    callee.type === "MemberExpression" &&
    !callee.computed &&
    callee.property.type === "Identifier" &&
    callee.property.name === name
  );
}

export const messageKeysRule = {
  meta: {
    type: "problem",
    docs: { description: "messageKey takes only keys built from the front end's own constants" },
    schema: [],
  },
  create(context) {
    return {
      CallExpression(node) {
        if (!calls(node, "messageKey")) return;
        const [argument] = node.arguments;
        if (argument !== undefined && ownParts(argument)) return;
        context.report({
          node: argument ?? node,
          message:
            "messageKey takes literal text filled in with plain names; a key built from a " +
            "reported value goes through reportedKey, which shows an unknown key as itself",
        });
      },
    };
  },
};
